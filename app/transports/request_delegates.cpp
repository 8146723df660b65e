/*
 * Draws the transport requests in two layouts, table cells and cards, and turns clicks on their
 * painted icons into calls of a handler. There are no button widgets: painting, clicking and
 * tooltips each compute the button rectangles anew through the same helpers, so what is drawn and
 * what reacts stay in step as long as they start from the same area. The model supplies the
 * actions, status and busy flag, and the cards also read the whole row from it. The delegates keep
 * no state besides the handler.
 */
#include "transports/request_delegates.h"

#include "texts/request_texts.h"
#include "transports/customer_requests_model.h"
#include "ui/country_label.h"
#include "ui/icons.h"
#include "ui/table_columns.h"
#include "ui/theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <optional>

using namespace RequestCell;

namespace {

QString field(const Row& row, const char* key)
{
    return row.value(QString::fromLatin1(key));
}

// The cards read the row directly instead of asking for CountryRole, so this must normalise a code
// the same way as the model does: " es " becomes "ES".
QString countryCode(const Row& row, const char* key)
{
    return field(row, key).trimmed().toUpper();
}

QIcon actionIcon(RequestAction action)
{
    switch (action) {
    case RequestAction::Continue: return Icons::icon(Icons::Kind::Pencil, Brand::primary);
    case RequestAction::Cancel: return Icons::icon(Icons::Kind::Trash, Brand::error);
    case RequestAction::View: return Icons::icon(Icons::Kind::Eye, Brand::primary);
    }
    return {};
}

// ActionsRole carries plain ints in a variant list; this casts them back and keeps their order, on
// which the pairing with actionRects rests.
QList<RequestAction> actionsOf(const QModelIndex& index)
{
    QList<RequestAction> out;
    for (const QVariant& v : index.data(CustomerRequestsModel::ActionsRole).toList())
        out << RequestAction(v.toInt());
    return out;
}

bool enabled(const QModelIndex& index, RequestAction action)
{
    // Only continuing and cancelling wait while the model is busy; viewing stays possible. An
    // index from another kind of model blocks nothing.
    const auto* model = qobject_cast<const CustomerRequestsModel*>(index.model());
    return action == RequestAction::View || !model || !model->busy();
}

// The action buttons of `count` actions, right-aligned and centred in `area`.
QList<QRect> actionRects(const QRect& area, qsizetype count)
{
    QList<QRect> out;
    // QRect::right() is the last pixel inside, hence the + 1 below. With a side of 30, a gap of 6
    // and a right edge at 199, the first button covers 170 to 199 and the next 134 to 163.
    int right = area.right();
    const int top = area.top() + (area.height() - actionSide) / 2;
    for (qsizetype i = 0; i < count; ++i) {
        // Built from the right but prepended, so rects[i] belongs to actions[i]: with two actions
        // the first is on the left.
        out.prepend(QRect(right - actionSide + 1, top, actionSide, actionSide));
        right -= actionSide + actionGap;
    }
    return out;
}

void paintActions(QPainter* p, const QRect& area, const QModelIndex& index)
{
    const QList<RequestAction> actions = actionsOf(index);
    const QList<QRect> rects = actionRects(area, actions.size());
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const QIcon::Mode mode = enabled(index, actions[i]) ? QIcon::Normal : QIcon::Disabled;
        // The icon is inset by 5 pixels on each side, but actionAt tests the full rectangle, so
        // the margin around the icon can be clicked too.
        actionIcon(actions[i]).paint(p, rects[i].adjusted(5, 5, -5, -5), Qt::AlignCenter, mode);
    }
}

// The action under `pos`, if any.
std::optional<RequestAction> actionAt(const QRect& area, const QModelIndex& index, const QPoint& pos)
{
    const QList<RequestAction> actions = actionsOf(index);
    const QList<QRect> rects = actionRects(area, actions.size());
    for (qsizetype i = 0; i < actions.size(); ++i)
        if (rects[i].contains(pos))
            return actions[i];
    return std::nullopt;
}

// A null result means that there is no picture for the code, and paintPlace then writes the code
// itself.
QPixmap flagPixmap(const QString& code)
{
    QPixmap pm;
    const QString path = CountryLabel::flagPath(code);
    // Cached by path after scaling, so a repaint need not load and scale the file again. The cache
    // may drop entries at any time, in which case the picture is simply loaded once more.
    if (!QPixmapCache::find(path, &pm)) {
        pm.load(path);
        if (!pm.isNull())
            pm = pm.scaled(flagWidth, flagHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPixmapCache::insert(path, pm);
    }
    return pm;
}

// A place with its country in front (the flag, or the code in small type when there is
// no picture), as the country label draws it, on up to `lines` lines. Returns the width
// used.
int paintPlace(QPainter* p, const QRect& rect, const QString& code, const QString& text, const QFont& font,
               const QColor& color, int lines = 1)
{
    // x moves past whatever stands in front of the name; with an empty code the name starts at the
    // left edge.
    int x = rect.left();
    if (!code.isEmpty()) {
        const QPixmap pm = flagPixmap(code);
        if (!pm.isNull()) {
            p->drawPixmap(QPoint(x, rect.top() + (rect.height() - flagHeight) / 2), pm);
            x += flagWidth + flagGap;
        } else {
            QFont small = font;
            small.setPointSize(11);
            small.setWeight(QFont::Normal);
            p->setFont(small);
            p->setPen(color);
            const int w = QFontMetrics(small).horizontalAdvance(code);
            p->drawText(QRect(x, rect.top(), w, rect.height()), Qt::AlignVCenter | Qt::AlignLeft, code);
            x += w + flagGap;
        }
    }
    p->setFont(font);
    p->setPen(color);
    const QFontMetrics fm(font);
    // What is left for the name, never negative: in a rectangle 100 wide whose flag and gap take
    // 30, 70 remain. A code wider than the rectangle leaves 0.
    const int room = qMax(0, rect.right() - x + 1);
    if (lines > 1) {
        // A long name takes a second line before it is cut.
        const QStringList shown = TableColumns::wrapped(text, font, room, lines);
        // Centres the block of lines rather than each line: two lines of 18 in a height of 50
        // start 7 below the top.
        int y = rect.top() + (rect.height() - int(shown.size()) * fm.lineSpacing()) / 2;
        int used = 0;
        for (const QString& line : shown) {
            p->drawText(QRect(x, y, room, fm.lineSpacing()), Qt::AlignVCenter | Qt::AlignLeft, line);
            used = qMax(used, fm.horizontalAdvance(line));
            y += fm.lineSpacing();
        }
        // Counts the flag or code and the widest line, measured from the left edge of the
        // rectangle.
        return x - rect.left() + used;
    }
    const QString shown = fm.elidedText(text, Qt::ElideRight, room);
    p->drawText(QRect(x, rect.top(), room, rect.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    return x - rect.left() + fm.horizontalAdvance(shown);
}

// The status chip: every state in the same style.
QRect paintChip(QPainter* p, const QRect& area, const QString& label, const QFont& base, Qt::Alignment align)
{
    QFont f = base;
    f.setWeight(QFont::DemiBold);
    const QFontMetrics fm(f);
    // The padding takes 9 on each side and the rest is slack against needless cutting: a label 60
    // wide gives a chip of 82 with 64 for the text. In an area only 50 wide the chip shrinks to 50
    // and the label is elided to 32.
    const int w = qMin(area.width(), fm.horizontalAdvance(label) + 22); // 2: rounding of the advance
    const int h = fm.height() + 8;
    const int x = (align & Qt::AlignRight) ? area.right() - w + 1 : area.left();
    const QRect chip(x, area.top() + (area.height() - h) / 2, w, h);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(Brand::chip);
    // A radius of half the height makes the ends full half circles.
    p->drawRoundedRect(chip, h / 2.0, h / 2.0);
    p->setFont(f);
    p->setPen(Brand::primary);
    p->drawText(chip.adjusted(9, 0, -9, 0), Qt::AlignCenter, fm.elidedText(label, Qt::ElideRight, w - 18));
    p->restore();
    return chip;
}

using ActionHandler = RequestActionHandler;

// The table's cells: places with their flags, the status chip and the action buttons.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(ActionHandler handler, QObject* parent)
        : QStyledItemDelegate(parent), m_handler(std::move(handler))
    {
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int column = index.column();
        // Columns of plain text keep the standard drawing; only these four need something the
        // style cannot draw.
        if (column != CustomerRequestsModel::Origin && column != CustomerRequestsModel::Destination
            && column != CustomerRequestsModel::Status && column != CustomerRequestsModel::Actions) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The text and icon are removed before the style draws the cell. Otherwise the plain text
        // would appear beneath the place or the chip.
        opt.text.clear();
        opt.icon = {};
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w); // background, selection, focus
        // The same inset of 8 is repeated in editorEvent and helpEvent. Changing it in one place
        // only would shift the clickable areas away from the icons.
        const QRect r = option.rect.adjusted(8, 0, -8, 0);
        p->save();
        if (column == CustomerRequestsModel::Status) {
            paintChip(p, r, index.data(CustomerRequestsModel::StatusRole).toString(), option.font, Qt::AlignLeft);
        } else if (column == CustomerRequestsModel::Actions) {
            paintActions(p, r, index);
        } else {
            // The one caller that allows several lines; the cards keep a place on one line.
            paintPlace(p, r, index.data(CustomerRequestsModel::CountryRole).toString(), index.data().toString(),
                       option.font, option.palette.color(QPalette::Text), TableColumns::maxLines);
        }
        p->restore();
    }

    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        if (index.column() != CustomerRequestsModel::Actions || event->type() != QEvent::MouseButtonRelease)
            return false;
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton)
            return false;
        const auto action = actionAt(option.rect.adjusted(8, 0, -8, 0), index, me->position().toPoint());
        // A release beside the buttons or on a disabled one returns false, which leaves the event
        // to the view.
        if (!action || !enabled(index, *action))
            return false;
        // The handler runs inside the view's event handling. The index is not persistent, so
        // whatever is needed from it must be read before the model is reset.
        m_handler(index, *action);
        return true;
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (index.column() == CustomerRequestsModel::Actions && event->type() == QEvent::ToolTip) {
            const auto* model = static_cast<const CustomerRequestsModel*>(index.model());
            if (const auto action = actionAt(option.rect.adjusted(8, 0, -8, 0), index, event->pos())) {
                QToolTip::showText(event->globalPos(), requestActionTip(*action, model->language()), view);
                return true;
            }
            // Between the buttons an earlier tip is hidden and the event counts as handled, so the
            // base class shows no tip of its own there.
            QToolTip::hideText();
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

private:
    ActionHandler m_handler;
};

// One request as a card (the narrow layout). The gap between cards is part of each item.
class CardDelegate : public QStyledItemDelegate {
public:
    static constexpr int gap = 8, pad = 14;

    CardDelegate(ActionHandler handler, QObject* parent)
        : QStyledItemDelegate(parent), m_handler(std::move(handler))
    {
    }

    static QFont titleFont(const QFont& base)
    {
        QFont f = base;
        // Scales the point size, so the font passed in must have one; a font set in pixels reports
        // -1.
        f.setPointSizeF(base.pointSizeF() * 1.3);
        f.setWeight(QFont::Bold);
        return f;
    }
    static QFont boldFont(const QFont& base)
    {
        QFont f = base;
        f.setWeight(QFont::DemiBold);
        return f;
    }

    // Without a transport document the guide rectangle stays null and must not be drawn into.
    struct Layout {
        QRect card, title, places, cargo, amounts, date, guide, actions;
    };

    // Stacks the lines downwards from the top of the item. Only the card rectangle uses the item's
    // height, so the other positions can be computed before that height is known; heightOf relies
    // on this.
    static Layout layoutOf(const QRect& rect, const QFont& font, bool hasGuide)
    {
        Layout l;
        // The gap is cut from the bottom: an item 200 high holds a card of 192, and the 8 below it
        // separate it from the next one.
        l.card = QRect(rect.left(), rect.top(), rect.width(), rect.height() - gap);
        const QRect inner = l.card.adjusted(pad, pad, -pad, -pad);
        const int line = QFontMetrics(font).height() + 4;
        int y = inner.top();
        // Must hold the larger of the number in its title font and the chip, which paintChip makes
        // 8 higher than its text.
        const int titleHeight = qMax(QFontMetrics(titleFont(font)).height(), QFontMetrics(font).height() + 8) + 4;
        l.title = QRect(inner.left(), y, inner.width(), titleHeight);
        y += titleHeight + 4;
        l.places = QRect(inner.left(), y, inner.width(), qMax(line, flagHeight + 4));
        y += l.places.height();
        l.cargo = QRect(inner.left(), y, inner.width(), line);
        y += line;
        l.amounts = QRect(inner.left(), y, inner.width(), line);
        y += line;
        l.date = QRect(inner.left(), y, inner.width(), line);
        y += line;
        // Without a document the buttons move up by one line, so hasGuide must be the same in
        // painting, sizing and hit testing.
        if (hasGuide) {
            l.guide = QRect(inner.left(), y, inner.width(), line);
            y += line;
        }
        l.actions = QRect(inner.left(), y + 2, inner.width(), actionSide);
        return l;
    }

    static int heightOf(const QFont& font, bool hasGuide)
    {
        // The height of 10000 is a dummy that does not affect the result. The item ends below the
        // buttons: if their last pixel is at 199, the height is 199 + 1 + 14 + 8 = 222.
        const Layout l = layoutOf(QRect(0, 0, 400, 10000), font, hasGuide);
        return l.actions.bottom() + 1 + pad + gap;
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* model = static_cast<const CustomerRequestsModel*>(index.model());
        const bool guide = !field(model->rowAt(index.row()), "Guia_Transporte").isEmpty();
        // The height depends only on the font and on whether there is a document, not on the
        // length of the texts, because each line is elided instead of wrapped.
        return {200, heightOf(option.font, guide)};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* model = static_cast<const CustomerRequestsModel*>(index.model());
        const Row& row = model->rowAt(index.row());
        const QString language = model->language();
        const RequestTexts rt(language);
        const QString guide = field(row, "Guia_Transporte");
        const Layout l = layoutOf(option.rect, option.font, !guide.isEmpty());
        const QColor text = option.palette.color(QPalette::Text);
        const QColor muted = Brand::fieldLabel;

        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // The card with the focus is marked by a thicker border in another colour, as the style's
        // own item drawing is not used here.
        const bool current = option.state & QStyle::State_HasFocus;
        p->setPen(QPen(current ? Brand::secondary : Brand::rule, current ? 2 : 1));
        p->setBrush(Brand::surface);
        // Moving the border in by half a pixel puts a line one pixel wide on whole pixels, which
        // keeps it sharp under antialiasing.
        p->drawRoundedRect(QRectF(l.card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

        // 1. number and status chip
        const QString status = index.data(CustomerRequestsModel::StatusRole).toString();
        // The chip is drawn first because its left edge limits the number, which is cut 8 pixels
        // before it: a chip starting at 218 in a line starting at 0 leaves 210.
        const QRect chip = paintChip(p, l.title, status, option.font, Qt::AlignRight);
        const QFont title = titleFont(option.font);
        p->setFont(title);
        p->setPen(Brand::primary);
        const QRect numberRect(l.title.left(), l.title.top(), chip.left() - l.title.left() - 8, l.title.height());
        p->drawText(numberRect, Qt::AlignVCenter | Qt::AlignLeft,
                    QFontMetrics(title).elidedText(index.siblingAtColumn(0).data().toString(), Qt::ElideRight,
                                                   numberRect.width()));

        // 2. places
        const QFont bold = boldFont(option.font);
        if (model->drafts()) {
            p->setFont(bold);
            p->setPen(text);
            p->drawText(l.places, Qt::AlignVCenter | Qt::AlignLeft,
                        QFontMetrics(bold).elidedText(index.data(CustomerRequestsModel::PlaceLineRole).toString(),
                                                      Qt::ElideRight, l.places.width()));
        } else {
            const QString arrow = QStringLiteral("  →  ");
            const int arrowWidth = QFontMetrics(bold).horizontalAdvance(arrow);
            // The origin may take at most half of what the arrow leaves, so a long name cannot
            // push the destination out.
            const int half = (l.places.width() - arrowWidth) / 2;
            QRect left = l.places;
            left.setWidth(half);
            const int used = paintPlace(p, left, countryCode(row, "Pais_Origem"), field(row, "Nome_Origem"), bold, text);
            p->setFont(bold);
            p->setPen(muted);
            const QRect arrowRect(l.places.left() + used, l.places.top(), arrowWidth, l.places.height());
            p->drawText(arrowRect, Qt::AlignCenter, arrow);
            QRect right = l.places;
            right.setLeft(arrowRect.right() + 1);
            paintPlace(p, right, countryCode(row, "Pais_Destino"), field(row, "Nome_Destino"), bold, text);
        }

        // 3 to 6: cargo, amounts, loading date, transport document
        p->setFont(option.font);
        const QFontMetrics fm(option.font);
        auto line = [&](const QRect& r, const QString& s, const QColor& c) {
            p->setPen(c);
            p->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, fm.elidedText(s, Qt::ElideRight, r.width()));
        };
        line(l.cargo, field(row, "Tipo_Carga_Descricao"), text);
        // The quantity comes from the model's cell and so is formatted for the language; the
        // number of freights is shown as the row holds it.
        line(l.amounts,
             rt[RequestText::quantity] + QStringLiteral(": ")
                 + index.siblingAtColumn(CustomerRequestsModel::Quantity).data().toString() + QStringLiteral(" · ")
                 + rt[RequestText::freights] + QStringLiteral(": ") + field(row, "Quantidade_Fretes"),
             muted);
        line(l.date, field(row, "Data_Origem"), muted);
        if (!guide.isEmpty())
            line(l.guide, guide, muted);

        // 7. actions
        paintActions(p, l.actions, index);
        p->restore();
    }

    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton)
            return false;
        // The area is computed from the current option and row, as in paint, so a click matches
        // what is drawn even after a resize.
        const auto action = actionAt(actionsArea(option, index), index, me->position().toPoint());
        if (!action || !enabled(index, *action))
            return false;
        m_handler(index, *action);
        return true;
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() == QEvent::ToolTip) {
            const auto* model = static_cast<const CustomerRequestsModel*>(index.model());
            // The tip appears for disabled buttons too, since only clicks check enabled().
            if (const auto action = actionAt(actionsArea(option, index), index, event->pos())) {
                QToolTip::showText(event->globalPos(), requestActionTip(*action, model->language()), view);
                return true;
            }
            QToolTip::hideText();
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

    // Must make the same layoutOf call as paint, with the same test for a document. Otherwise
    // clicks on a card would be off by one line.
    static QRect actionsArea(const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        const auto* model = static_cast<const CustomerRequestsModel*>(index.model());
        const bool guide = !field(model->rowAt(index.row()), "Guia_Transporte").isEmpty();
        return layoutOf(option.rect, option.font, guide).actions;
    }

private:
    ActionHandler m_handler;
};

} // namespace

// The parent owns the delegate. A Qt view does not take ownership of a delegate set on it, so with
// a null parent the caller has to delete it.
QStyledItemDelegate* requestCellDelegate(RequestActionHandler handler, QObject* parent)
{
    return new CellDelegate(std::move(handler), parent);
}

// Expects an index of a CustomerRequestsModel itself: the card casts index.model() unchecked and
// uses the row number in rowAt, so a proxy model in between would break it. Ownership is as for
// the cell delegate.
QStyledItemDelegate* requestCardDelegate(RequestActionHandler handler, QObject* parent)
{
    return new CardDelegate(std::move(handler), parent);
}
