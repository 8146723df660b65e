#include "transports/customer_requests.h"

#include "base/session_view.h"
#include "service/client_service.h"
#include "texts/client_texts.h"
#include "texts/request_texts.h"
#include "transports/transport_search.h"
#include "ui/country_label.h"
#include "ui/icons.h"
#include "ui/load_pane.h"
#include "ui/modal.h"
#include "ui/snackbar.h"
#include "ui/table_columns.h"
#include "ui/text_field.h"
#include "ui/theme.h"
#include "ui/title_bar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

bool isSet(const Row& row, const char* key)
{
    return flag(row.get(QString::fromLatin1(key)));
}

// Agenda as a whole number; 0 when absent or not a number.
qlonglong agendaOf(const Row& row)
{
    bool ok = false;
    const qlonglong n = row.value(QStringLiteral("Agenda")).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString field(const Row& row, const char* key)
{
    return row.value(QString::fromLatin1(key));
}

QString countryCode(const Row& row, const char* key)
{
    return field(row, key).trimmed().toUpper();
}

// ---- painting shared by the table cells and the cards ---------------------------------

constexpr int actionSide = 32;
constexpr int actionGap = 4;
constexpr int flagWidth = 20, flagHeight = 14, flagGap = 7;

QIcon actionIcon(RequestAction action)
{
    switch (action) {
    case RequestAction::Continue: return Icons::icon(Icons::Kind::Pencil, Brand::primary);
    case RequestAction::Cancel: return Icons::icon(Icons::Kind::Trash, Brand::error);
    case RequestAction::View: return Icons::icon(Icons::Kind::Eye, Brand::primary);
    }
    return {};
}

QString actionTip(RequestAction action, const QString& language)
{
    const ClientTexts texts(language);
    switch (action) {
    case RequestAction::Continue: return texts[ClientText::continue_];
    case RequestAction::Cancel: return texts[ClientText::cancelDraft];
    case RequestAction::View: return texts[ClientText::view];
    }
    return {};
}

QList<RequestAction> actionsOf(const QModelIndex& index)
{
    QList<RequestAction> out;
    for (const QVariant& v : index.data(CustomerRequestsModel::ActionsRole).toList())
        out << RequestAction(v.toInt());
    return out;
}

bool enabled(const QModelIndex& index, RequestAction action)
{
    const auto* model = qobject_cast<const CustomerRequestsModel*>(index.model());
    return action == RequestAction::View || !model || !model->busy();
}

// The action buttons of `count` actions, right-aligned and centred in `area`.
QList<QRect> actionRects(const QRect& area, qsizetype count)
{
    QList<QRect> out;
    int right = area.right();
    const int top = area.top() + (area.height() - actionSide) / 2;
    for (qsizetype i = 0; i < count; ++i) {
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

QPixmap flagPixmap(const QString& code)
{
    QPixmap pm;
    const QString path = CountryLabel::flagPath(code);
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
    const int room = qMax(0, rect.right() - x + 1);
    if (lines > 1) {
        // A long name takes a second line before it is cut.
        const QStringList shown = TableColumns::wrapped(text, font, room, lines);
        int y = rect.top() + (rect.height() - int(shown.size()) * fm.lineSpacing()) / 2;
        int used = 0;
        for (const QString& line : shown) {
            p->drawText(QRect(x, y, room, fm.lineSpacing()), Qt::AlignVCenter | Qt::AlignLeft, line);
            used = qMax(used, fm.horizontalAdvance(line));
            y += fm.lineSpacing();
        }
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
    const int w = qMin(area.width(), fm.horizontalAdvance(label) + 22); // 2: rounding of the advance
    const int h = fm.height() + 8;
    const int x = (align & Qt::AlignRight) ? area.right() - w + 1 : area.left();
    const QRect chip(x, area.top() + (area.height() - h) / 2, w, h);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(Brand::chip);
    p->drawRoundedRect(chip, h / 2.0, h / 2.0);
    p->setFont(f);
    p->setPen(Brand::primary);
    p->drawText(chip.adjusted(9, 0, -9, 0), Qt::AlignCenter, fm.elidedText(label, Qt::ElideRight, w - 18));
    p->restore();
    return chip;
}

// Keyboard: Enter opens (continue or view), Delete cancels a draft.
bool handleKey(QKeyEvent* e, const std::function<void(RequestAction)>& act)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        act(RequestAction::View);
        return true;
    case Qt::Key_Delete:
        act(RequestAction::Cancel);
        return true;
    default:
        return false;
    }
}

using ActionHandler = std::function<void(const QModelIndex&, RequestAction)>;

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
        if (column != CustomerRequestsModel::Origin && column != CustomerRequestsModel::Destination
            && column != CustomerRequestsModel::Status && column != CustomerRequestsModel::Actions) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        opt.icon = {};
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w); // background, selection, focus
        const QRect r = option.rect.adjusted(8, 0, -8, 0);
        p->save();
        if (column == CustomerRequestsModel::Status) {
            paintChip(p, r, index.data(CustomerRequestsModel::StatusRole).toString(), option.font, Qt::AlignLeft);
        } else if (column == CustomerRequestsModel::Actions) {
            paintActions(p, r, index);
        } else {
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
        if (!action || !enabled(index, *action))
            return false;
        m_handler(index, *action);
        return true;
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (index.column() == CustomerRequestsModel::Actions && event->type() == QEvent::ToolTip) {
            const auto* model = static_cast<const CustomerRequestsModel*>(index.model());
            if (const auto action = actionAt(option.rect.adjusted(8, 0, -8, 0), index, event->pos())) {
                QToolTip::showText(event->globalPos(), actionTip(*action, model->language()), view);
                return true;
            }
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

    struct Layout {
        QRect card, title, places, cargo, amounts, date, guide, actions;
    };

    static Layout layoutOf(const QRect& rect, const QFont& font, bool hasGuide)
    {
        Layout l;
        l.card = QRect(rect.left(), rect.top(), rect.width(), rect.height() - gap);
        const QRect inner = l.card.adjusted(pad, pad, -pad, -pad);
        const int line = QFontMetrics(font).height() + 4;
        int y = inner.top();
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
        if (hasGuide) {
            l.guide = QRect(inner.left(), y, inner.width(), line);
            y += line;
        }
        l.actions = QRect(inner.left(), y + 2, inner.width(), actionSide);
        return l;
    }

    static int heightOf(const QFont& font, bool hasGuide)
    {
        const Layout l = layoutOf(QRect(0, 0, 400, 10000), font, hasGuide);
        return l.actions.bottom() + 1 + pad + gap;
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* model = static_cast<const CustomerRequestsModel*>(index.model());
        const bool guide = !field(model->rowAt(index.row()), "Guia_Transporte").isEmpty();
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
        const bool current = option.state & QStyle::State_HasFocus;
        p->setPen(QPen(current ? Brand::secondary : Brand::rule, current ? 2 : 1));
        p->setBrush(Brand::surface);
        p->drawRoundedRect(QRectF(l.card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

        // 1. number and status chip
        const QString status = index.data(CustomerRequestsModel::StatusRole).toString();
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
            if (const auto action = actionAt(actionsArea(option, index), index, event->pos())) {
                QToolTip::showText(event->globalPos(), actionTip(*action, model->language()), view);
                return true;
            }
            QToolTip::hideText();
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

    static QRect actionsArea(const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        const auto* model = static_cast<const CustomerRequestsModel*>(index.model());
        const bool guide = !field(model->rowAt(index.row()), "Guia_Transporte").isEmpty();
        return layoutOf(option.rect, option.font, guide).actions;
    }

private:
    ActionHandler m_handler;
};

// Asks whether to cancel a draft. Yes only through the confirm button.
QDialog* cancelQuestion(QWidget* parent, const QString& language)
{
    const ClientTexts ct(language);
    const RequestTexts rt(language);
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("requests-cancel-dialog"));
    dialog->setWindowTitle(ct[ClientText::cancelDraft]);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    auto* title = new QLabel(ct[ClientText::cancelDraft], dialog);
    title->setTextFormat(Qt::PlainText);
    setRole(title, Role::Heading);
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.2);
    title->setFont(tf);
    auto* text = new QLabel(ct[ClientText::cancelConfirm], dialog);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(dialog);
    auto* no = buttons->addButton(rt[RequestText::goBack], QDialogButtonBox::RejectRole);
    no->setObjectName(QStringLiteral("requests-cancel-no"));
    setKind(no, ButtonKind::Text);
    auto* yes = buttons->addButton(rt[RequestText::confirm], QDialogButtonBox::AcceptRole);
    yes->setObjectName(QStringLiteral("requests-cancel-yes"));
    Modal::setSafeAnswer(no); // Enter does not cancel a draft by accident
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog->setMinimumWidth(360);
    return dialog;
}

} // namespace

QList<RequestAction> requestActions(const Row& row, bool drafts)
{
    if (drafts && isDraft(row))
        return {RequestAction::Continue, RequestAction::Cancel};
    return {RequestAction::View};
}

bool listedAs(const Row& row, bool drafts)
{
    if (isCancelledRequest(row))
        return false; // a cancelled or voided request has left both lists
    if (drafts)
        return isDraft(row);
    return isSet(row, "Marcado") || isSet(row, "Validado") || agendaOf(row) >= 1 || isSet(row, "Rejeitado");
}

// ---- model ----------------------------------------------------------------------------

void CustomerRequestsModel::setContent(Rows rows, bool drafts, const QString& language, bool busy)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_drafts = drafts;
    m_language = language;
    m_numbers = NumberFormat(language);
    m_busy = busy;
    endResetModel();
}

void CustomerRequestsModel::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {ActionsRole});
}

int CustomerRequestsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CustomerRequestsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CustomerRequestsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (index.column()) {
        case Number:
        case Origin:
        case Destination:
        case Cargo:
        case Quantity:
        case Guide: return cellText(row, index.column());
        case Status: return data(index, StatusRole);
        case Actions: {
            // The buttons are icons; a screen reader reads what they do.
            if (role != Qt::AccessibleTextRole)
                return {};
            QStringList names;
            for (RequestAction a : requestActions(row, m_drafts))
                names << actionTip(a, m_language);
            return names.join(QStringLiteral(", "));
        }
        default: return {};
        }
    case CountryRole:
        return placeCountry(row, index.column());
    case StatusRole:
        return ClientTexts(m_language)[textOf(requestState(row))];
    case ActionsRole: {
        QVariantList out;
        for (RequestAction a : requestActions(row, m_drafts))
            out << int(a);
        return out;
    }
    case PlaceLineRole:
        return field(row, "Nome_Origem") + QStringLiteral(" → ") + field(row, "Nome_Destino");
    default:
        return {};
    }
}

QString CustomerRequestsModel::cellText(const Row& row, int column) const
{
    switch (column) {
    case Number: return QStringLiteral("#") + field(row, "Pedido");
    case Origin: return field(row, "Nome_Origem");
    case Destination: return field(row, "Nome_Destino");
    case Cargo: return field(row, "Tipo_Carga_Descricao");
    case Quantity: return m_numbers.quantity(field(row, "Quantidade"));
    case Guide: return field(row, "Guia_Transporte");
    default: return QString();
    }
}

QString CustomerRequestsModel::placeCountry(const Row& row, int column) const
{
    if (m_drafts)
        return QString();
    if (column == Origin)
        return countryCode(row, "Pais_Origem");
    if (column == Destination)
        return countryCode(row, "Pais_Destino");
    return QString();
}

QVariant CustomerRequestsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    // The column of the action buttons is headed for screen readers only: its cells are icons.
    if (section == Actions)
        return role == Qt::AccessibleTextRole ? ClientTexts(m_language)[ClientText::actions] : QString();
    const RequestTexts rt(m_language);
    switch (section) {
    case Number: return QStringLiteral("#");
    case Origin: return rt[RequestText::origin];
    case Destination: return rt[RequestText::destination];
    case Cargo: return rt[RequestText::cargo];
    case Quantity: return rt[RequestText::quantity];
    case Guide: return rt[RequestText::guide];
    case Status: return ClientTexts(m_language)[ClientText::status];
    default: return QString();
    }
}

// ---- page -----------------------------------------------------------------------------

CustomerRequestsPage::CustomerRequestsPage(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_in(std::move(inputs))
    , m_loading(this, [this] { refresh(); })
    , m_cancelling(this, [this] { refresh(); })
    , m_continuing(this)
{
    setObjectName(QStringLiteral("customer-requests"));
    setRole(this, Role::Page);
    m_state.drafts = m_in.drafts;
    m_state.embedded = m_in.embedded;
    m_state.language = SessionView(m_in.session).language();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_titleBar = new TitleBar(QString(), TitleBar::Leading::Back, this);
    m_titleBar->setObjectName(QStringLiteral("requests-title"));
    m_titleBar->setBackHandler([this] {
        if (m_in.onBack)
            m_in.onBack();
    });
    m_titleRefresh = new QToolButton(m_titleBar);
    m_titleRefresh->setObjectName(QStringLiteral("requests-refresh-title"));
    m_titleRefresh->setIcon(Icons::icon(Icons::Kind::Refresh, Brand::primary));
    m_titleRefresh->setIconSize(QSize(22, 22));
    m_titleRefresh->setCursor(Qt::PointingHandCursor);
    connect(m_titleRefresh, &QToolButton::clicked, this, &CustomerRequestsPage::reload);
    m_titleBar->addAction(m_titleRefresh);
    layout->addWidget(m_titleBar);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    layout->addWidget(body, 1);

    m_identifiers = new QWidget(body);
    auto* ids = new QHBoxLayout(m_identifiers);
    ids->setContentsMargins(0, 0, 0, 0);
    ids->setSpacing(12);
    m_number = new TextField(QStringLiteral("OS"), m_identifiers);
    m_number->setObjectName(QStringLiteral("requests-number"));
    m_guide = new TextField(QString(), m_identifiers);
    m_guide->setObjectName(QStringLiteral("requests-guide"));
    ids->addWidget(m_number, 1);
    ids->addWidget(m_guide, 1);
    column->addWidget(m_identifiers);
    connect(m_number, &TextField::textChanged, this, &CustomerRequestsPage::refresh);
    connect(m_guide, &TextField::textChanged, this, &CustomerRequestsPage::refresh);

    m_search = new TextField(QString(), body);
    m_search->setObjectName(QStringLiteral("requests-search"));
    m_search->setLeadingIcon(Icons::icon(Icons::Kind::Magnifier));
    column->addWidget(m_search);
    connect(m_search, &TextField::textChanged, this, &CustomerRequestsPage::search);
    connect(m_search, &TextField::submitted, this, &CustomerRequestsPage::search);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_rowRefresh = new QToolButton(body);
    m_rowRefresh->setObjectName(QStringLiteral("requests-refresh"));
    m_rowRefresh->setIcon(Icons::icon(Icons::Kind::Refresh, Brand::primary));
    m_rowRefresh->setIconSize(QSize(22, 22));
    m_rowRefresh->setCursor(Qt::PointingHandCursor);
    connect(m_rowRefresh, &QToolButton::clicked, this, &CustomerRequestsPage::reload);
    m_clear = new QPushButton(body);
    m_clear->setObjectName(QStringLiteral("requests-clear"));
    setKind(m_clear, ButtonKind::Outlined);
    connect(m_clear, &QPushButton::clicked, this, &CustomerRequestsPage::clearFilters);
    m_searchButton = new QPushButton(body);
    m_searchButton->setObjectName(QStringLiteral("requests-search-button"));
    connect(m_searchButton, &QPushButton::clicked, this, &CustomerRequestsPage::search);
    buttons->addWidget(m_rowRefresh);
    buttons->addWidget(m_clear);
    buttons->addWidget(m_searchButton);
    column->addLayout(buttons);

    m_model = new CustomerRequestsModel(this);
    const ActionHandler handler = [this](const QModelIndex& index, RequestAction action) { act(index, action); };

    m_area = new LoadPane(QStringLiteral("requests"), body);
    m_area->installEventFilter(this);

    m_table = new QTableView(m_area);
    m_table->setObjectName(QStringLiteral("requests-table"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(new CellDelegate(handler, m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(44);
    m_table->setHorizontalHeader(new TableColumns::WrappingHeader(m_table));
    m_table->installEventFilter(this);
    m_table->setMouseTracking(true);

    m_cards = new QListView(m_area);
    m_cards->setObjectName(QStringLiteral("requests-cards"));
    m_cards->setModel(m_model);
    m_cards->setItemDelegate(new CardDelegate(handler, m_cards));
    m_cards->setSelectionMode(QAbstractItemView::SingleSelection);
    m_cards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_cards->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_cards->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cards->setResizeMode(QListView::Adjust);
    m_cards->setFrameShape(QFrame::NoFrame);
    m_cards->viewport()->setAutoFillBackground(false);
    m_cards->setAutoFillBackground(false);
    m_cards->installEventFilter(this);
    m_cards->setMouseTracking(true);

    m_area->addContent(m_table);
    m_area->addContent(m_cards);
    column->addWidget(m_area, 1);

    refresh();
}

CustomerRequestsPage::~CustomerRequestsPage() = default;

void CustomerRequestsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_state.started) {
        m_state.started = true;
        reload();
    }
}

void CustomerRequestsPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh(); // the title bar named its back arrow again
}

bool CustomerRequestsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && event->type() == QEvent::Resize) {
        const bool wide = static_cast<QResizeEvent*>(event)->size().width() >= wideWidth;
        if (wide != m_state.wide) {
            m_state.wide = wide;
            refresh();
        } else if (wide && m_area->currentWidget() == m_table) {
            fitColumns();
        }
    } else if ((watched == m_table || watched == m_cards) && event->type() == QEvent::KeyPress) {
        return handleKey(static_cast<QKeyEvent*>(event), [this](RequestAction a) { actOnCurrent(a); });
    }
    return QWidget::eventFilter(watched, event);
}

void CustomerRequestsPage::setSession(const Session& session)
{
    const QString language = SessionView(session).language();
    m_in.session = session;
    if (language == m_state.language)
        return;
    m_state.language = language;
    refresh();
    if (m_state.started)
        reload();
}

void CustomerRequestsPage::setMode(bool drafts, bool embedded)
{
    if (drafts == m_state.drafts && embedded == m_state.embedded)
        return;
    m_state.drafts = drafts;
    m_state.embedded = embedded;
    refresh();
}

void CustomerRequestsPage::reload()
{
    load();
}

QCoro::Task<void> CustomerRequestsPage::load()
{
    auto run = m_loading.restart(); // the newest load wins
    m_state.load = Load::Pending;
    refresh();
    const auto loader = m_in.loader;
    Rows rows;
    try {
        if (loader)
            rows = co_await loader();
    } catch (const std::exception&) {
        if (run.live()) {
            m_state.load = Load::Failed;
            m_state.rows.clear();
            m_state.haystack.clear();
        }
        co_return;
    }
    if (!run.live())
        co_return;
    m_state.haystack.clear();
    m_state.haystack.reserve(rows.size());
    for (const Row& row : std::as_const(rows))
        m_state.haystack << row.values().join(QLatin1Char(' ')).toLower();
    m_state.rows = std::move(rows);
    m_state.load = Load::Loaded;
    ++m_state.loadCount;
}

QCoro::Task<void> CustomerRequestsPage::continueDraft(Row row)
{
    if (!isDraft(row) || m_cancelling.busy())
        co_return;
    auto run = m_continuing.begin(); // one opened draft at a time
    if (!run)
        co_return;
    const auto onContinue = m_in.onContinue;
    if (onContinue) {
        try {
            co_await onContinue(row);
        } catch (const std::exception&) {
        }
    }
    if (run->live())
        reload();
}

QCoro::Task<void> CustomerRequestsPage::cancel(Row row)
{
    if (m_cancelling.busy() || !isDraft(row))
        co_return;
    const QString language = m_state.language;
    const std::function<QVariant()> yes = [] { return QVariant(true); };
    QDialog* question = cancelQuestion(this, language);
    const auto answer = co_await Modal::ask(question, yes);
    if (!answer || !answer->toBool())
        co_return;
    // The dialog was open: the page may be gone, or a cancellation began meanwhile.
    auto run = m_cancelling.begin();
    if (!run || !run->live())
        co_return;
    const auto onCancel = m_in.onCancel;
    const QString number = row.value(QStringLiteral("Pedido"));
    try {
        if (onCancel)
            co_await onCancel(number);
    } catch (const std::exception&) {
        if (run->live())
            Snackbar::show(this, RequestTexts(language)[RequestText::error]);
        co_return;
    }
    if (!run->live())
        co_return;
    Snackbar::show(this, ClientTexts(language)[ClientText::cancelled]);
    run->finish();
    reload();
}

void CustomerRequestsPage::act(const QModelIndex& index, RequestAction action)
{
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return;
    const Row row = m_model->rowAt(index.row());
    if (!requestActions(row, m_state.drafts).contains(action))
        return;
    switch (action) {
    case RequestAction::Continue:
        continueDraft(row);
        break;
    case RequestAction::Cancel:
        cancel(row);
        break;
    case RequestAction::View:
        if (m_in.onView)
            m_in.onView(row); // not awaited; nothing reloads afterwards
        break;
    }
}

void CustomerRequestsPage::actOnCurrent(RequestAction preferred)
{
    QAbstractItemView* view = m_state.wide ? static_cast<QAbstractItemView*>(m_table) : m_cards;
    const QModelIndex index = view->currentIndex();
    if (!index.isValid())
        return;
    const Row& row = m_model->rowAt(index.row());
    const QList<RequestAction> actions = requestActions(row, m_state.drafts);
    if (preferred == RequestAction::View)
        act(index, actions.first()); // Enter: continue a draft, open anything else
    else if (actions.contains(preferred) && !m_cancelling.busy())
        act(index, preferred);
}

void CustomerRequestsPage::clearFilters()
{
    const QSignalBlocker a(m_number), b(m_guide), c(m_search);
    m_number->setText(QString());
    m_guide->setText(QString());
    m_search->setText(QString());
    m_state.query.clear();
    refresh();
}

void CustomerRequestsPage::search()
{
    m_state.query = m_search->text().trimmed().toLower();
    refresh();
}

Rows CustomerRequestsPage::shownRows() const
{
    Rows out;
    if (m_state.load != Load::Loaded)
        return out;
    const QString guide = m_guide->text();
    const QString number = m_number->text();
    for (qsizetype i = 0; i < m_state.rows.size(); ++i) {
        const Row& row = m_state.rows.at(i);
        if (!listedAs(row, m_state.drafts))
            continue;
        if (!m_state.query.isEmpty() && !m_state.haystack.at(i).contains(m_state.query))
            continue;
        if (!m_state.drafts && !matchesTransportIdentifiers(row, guide, number))
            continue;
        out << row;
    }
    return out;
}

QString CustomerRequestsPage::statusLabel(const Row& row) const
{
    return ClientTexts(m_state.language)[textOf(requestState(row))];
}

// The columns take what their headings and the loaded values need, a long heading or place on
// two lines; the two places share the rest. Below that the table scrolls sideways.
void CustomerRequestsPage::fitColumns()
{
    using M = CustomerRequestsModel;
    using TableColumns::Need;
    auto* header = static_cast<TableColumns::WrappingHeader*>(m_table->horizontalHeader());
    const QString measuredFor = QStringLiteral("%1 %2 %3").arg(m_state.loadCount).arg(m_model->language()).arg(m_model->drafts());
    if (measuredFor != m_measuredFor || m_columnNeeds.size() != M::ColumnCount) {
        const QFontMetrics headerFm(header->labelFont());
        const QFont font = m_table->font();
        const QFontMetrics fm(font);
        QFont chip = font;
        chip.setWeight(QFont::DemiBold);
        QFont small = font;
        small.setPointSize(11);
        small.setWeight(QFont::Normal);
        const QFontMetrics chipFm(chip), smallFm(small);
        // The cells' margins: 8 each side where the cell is drawn here, the style's in the others.
        QList<Need> needs(M::ColumnCount, Need(28));
        needs[M::Actions] = Need::exactly((m_model->drafts() ? 2 * actionSide + actionGap : actionSide) + 20);
        for (int c = 0; c < M::Actions; ++c)
            needs[c].wraps(headerFm, m_model->headerData(c, Qt::Horizontal).toString());
        // The widest state label of this language fits its chip.
        const ClientTexts ct(m_model->language());
        for (RequestState state : {RequestState::draft, RequestState::required, RequestState::registered,
                                   RequestState::rejected})
            needs[M::Status].fixed(chipFm.horizontalAdvance(ct[textOf(state)]) + 22);
        // Every loaded request (the first ones of a long list), listed or not: the columns
        // stay put while the filters change.
        const qsizetype rows = std::min(m_state.rows.size(), qsizetype(TableColumns::measuredRows));
        for (qsizetype r = 0; r < rows; ++r) {
            const Row& row = m_state.rows.at(r);
            for (int c : {M::Number, M::Cargo, M::Quantity, M::Guide})
                needs[c].line(fm, m_model->cellText(row, c));
            for (int c : {M::Origin, M::Destination}) {
                const QString code = m_model->placeCountry(row, c);
                const int flag = code.isEmpty() ? 0 : std::max(flagWidth, smallFm.horizontalAdvance(code)) + flagGap;
                needs[c].wraps(fm, m_model->cellText(row, c), flag);
            }
        }
        m_columnNeeds = needs;
        m_measuredFor = measuredFor;
    }
    QList<int> grow(M::ColumnCount, 0);
    grow[M::Origin] = grow[M::Destination] = 1;
    const int room = m_area->width() - 2 * m_table->frameWidth() - m_table->verticalScrollBar()->sizeHint().width();
    const QList<int> widths = TableColumns::fit(m_columnNeeds, grow, room);
    for (int c = 0; c < M::ColumnCount; ++c)
        header->resizeSection(c, widths[c]);
}

void CustomerRequestsPage::refresh()
{
    const QString& language = m_state.language;
    const ClientTexts ct(language);
    const RequestTexts rt(language);

    m_titleBar->setVisible(!m_state.embedded);
    m_titleBar->setTitle(m_state.drafts ? ct[ClientText::drafts] : ct[ClientText::confirmed]);
    if (QToolButton* back = m_titleBar->leadingButton()) {
        back->setToolTip(rt[RequestText::goBack]);
        back->setAccessibleName(rt[RequestText::goBack]);
    }
    for (QToolButton* b : {m_titleRefresh, m_rowRefresh}) {
        b->setToolTip(rt[RequestText::refresh]);
        b->setAccessibleName(rt[RequestText::refresh]);
    }
    m_rowRefresh->setVisible(m_state.embedded);

    m_identifiers->setVisible(!m_state.drafts);
    m_guide->setLabel(rt[RequestText::guide]);
    m_search->setLabel(rt[RequestText::search]);
    m_clear->setText(rt[RequestText::clear]);
    m_searchButton->setText(rt[RequestText::search]);

    // The list area. The rows are filtered again only when what they depend on changed.
    const Shown shown{m_state.loadCount, m_state.load, m_state.drafts, language, m_state.query,
                      m_number->text(), m_guide->text()};
    const bool same = m_shown && *m_shown == shown;
    m_shown = shown;
    QAbstractItemView* view = m_state.wide ? static_cast<QAbstractItemView*>(m_table) : m_cards;
    if (m_state.load == Load::Pending) {
        if (!same)
            m_model->setContent({}, m_state.drafts, language, m_cancelling.busy());
        m_area->showBusy();
    } else if (m_state.load == Load::Failed) {
        if (!same)
            m_model->setContent({}, m_state.drafts, language, m_cancelling.busy());
        m_area->showFailed(rt[RequestText::loadError]);
    } else {
        if (same) {
            m_model->setBusy(m_cancelling.busy());
        } else {
            const int current = view->currentIndex().row();
            m_model->setContent(shownRows(), m_state.drafts, language, m_cancelling.busy());
            if (current >= 0 && current < m_model->rowCount())
                view->setCurrentIndex(m_model->index(current, 0));
        }
        if (m_model->rowCount() == 0) {
            m_area->showEmpty(ct[ClientText::empty]);
        } else {
            if (view == m_table)
                fitColumns();
            m_area->showContent(view);
        }
    }
}
