/*
 * Paints the rows of a TransportHistoryModel in two forms, as cells of a table and as cards of a
 * list. Both delegates fetch the row from the index's model and stack their text with shared
 * helpers, each of which returns the height or width it used so that the caller can move on by
 * that much. Measuring is kept apart from painting: needs() gives the widths the table's columns
 * want and the card's sizeHint() adds up the card's height. Both repeat the fonts, gaps and lines
 * of the paint code, so a change to what is drawn has to be made in both places.
 */
#include "transports/transport_history_views.h"

#include "transports/transport_history_model.h"
#include "ui/country_label.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>

namespace {

constexpr int pad = 10;
constexpr int cardPad = 14;
constexpr int flagWidth = 20;
constexpr int flagHeight = 14;
constexpr int flagGap = 7;

QString value(const Row& row, const char* key)
{
    return row.value(QLatin1String(key));
}

// "#" and the transport number; "—" for a row that carries none.
QString numberText(const Row& row)
{
    const std::optional<QString> agenda = row.get(QStringLiteral("Agenda"));
    return QLatin1Char('#') + (agenda && !agenda->isEmpty() ? *agenda : QStringLiteral("—"));
}

// The texts that are not empty, joined by " · " (a freight without a second trailer
// shows no dangling separator).
QString joined(const QStringList& parts)
{
    QStringList shown;
    for (const QString& part : parts)
        if (!part.isEmpty())
            shown << part;
    return shown.join(QStringLiteral(" · "));
}

// The factor works on the point size, so the base font must be set in points; pointSizeF() gives
// -1 for a font set in pixels.
QFont scaled(QFont font, qreal factor, bool bold = false)
{
    font.setPointSizeF(font.pointSizeF() * factor);
    if (bold)
        font.setWeight(QFont::Bold);
    return font;
}

QColor muted()
{
    return Brand::fieldLabel;
}

// One line of text at (x, y) within `width`, elided; returns the height used.
int line(QPainter* p, const QFont& font, const QColor& color, int x, int y, int width, const QString& text)
{
    // The height comes from the font alone, so an empty text takes up as much room as a full one
    // and the lines below keep their place. The painter's font and pen stay changed afterwards.
    const QFontMetrics fm(font);
    p->setFont(font);
    p->setPen(color);
    p->drawText(QRect(x, y, width, fm.height()), Qt::AlignLeading | Qt::AlignVCenter,
                fm.elidedText(text, Qt::ElideRight, width));
    return fm.height();
}

// The country's flag (or its code in small type when there is no picture) in front of
// `x`; returns the width taken.
int country(QPainter* p, const QFont& small, int x, int y, int lineHeight, const QString& code)
{
    if (code.isEmpty())
        return 0;
    QPixmap flag;
    const QString path = CountryLabel::flagPath(code);
    // The path is the cache key, so rows of the same country share one loaded picture. Only a
    // picture that loaded is stored; otherwise the code is drawn as text below.
    if (!QPixmapCache::find(path, &flag)) {
        flag.load(path);
        if (!flag.isNull())
            QPixmapCache::insert(path, flag);
    }
    if (!flag.isNull()) {
        p->drawPixmap(QRect(x, y + (lineHeight - flagHeight) / 2, flagWidth, flagHeight), flag);
        return flagWidth + flagGap;
    }
    const QFontMetrics fm(small);
    p->setFont(small);
    p->setPen(muted());
    p->drawText(QRect(x, y, fm.horizontalAdvance(code), lineHeight), Qt::AlignVCenter, code);
    return fm.horizontalAdvance(code) + flagGap;
}

// The place block of Origem or Destino: the country and city in bold (city alone in
// calendar mode), the place name small, the date small. Returns the height used.
int placeBlock(QPainter* p, const QFont& base, const Row& row, bool origin, bool calendar, int x, int y, int width)
{
    const QFont bold = scaled(base, 1.0, true);
    const QFont small = scaled(base, 0.86);
    // Builds the field name for the chosen side, for example "Cidade" with origin set gives
    // "Cidade_Origem".
    const auto key = [origin](const char* what) {
        return QString::fromLatin1(what) + (origin ? QLatin1String("_Origem") : QLatin1String("_Destino"));
    };
    const int lineHeight = QFontMetrics(bold).height();
    // Only the city line moves right to make room for the flag; the name and the date start at x
    // again. In calendar mode the shift stays 0.
    int shift = 0;
    if (!calendar)
        shift = country(p, small, x, y, lineHeight, row.value(key("Pais")).trimmed().toUpper());
    int h = line(p, bold, Brand::primary, x + shift, y, width - shift, row.value(key("Cidade")));
    h += line(p, small, Brand::text, x, y + h, width, row.value(key("Nome")));
    h += line(p, small, muted(), x, y + h, width, row.value(key("Data")));
    return h;
}

// The icon is inset by 8 px on each side, so a 36 px button holds a 20 px chevron. The painter's
// state is saved because the hover circle changes the brush and the pen.
void paintViewButton(QPainter* p, const QRect& r, bool hovered)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (hovered) {
        p->setPen(Qt::NoPen);
        QColor tint = Brand::primary;
        tint.setAlpha(22);
        p->setBrush(tint);
        p->drawEllipse(r);
    }
    Icons::icon(Icons::Kind::Chevron, Brand::primary).paint(p, r.adjusted(8, 8, -8, -8));
    p->restore();
}

} // namespace

TransportCellDelegate::TransportCellDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void TransportCellDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The index must come straight from a TransportHistoryModel. With a proxy model in between,
    // index.model() would be the proxy, the cast would give null and the cell would stay blank.
    const auto* model = qobject_cast<const TransportHistoryModel*>(index.model());
    if (!model)
        return;
    p->save();
    const QRect r = option.rect;
    const bool hovered = option.state & QStyle::State_MouseOver;
    if (hovered) {
        QColor tint = Brand::secondary;
        tint.setAlpha(14);
        p->fillRect(r, tint);
    }
    p->setPen(Brand::fieldBorder);
    p->drawLine(r.bottomLeft(), r.bottomRight());
    const Row& row = model->rowAt(index.row());
    const QFont base = option.font;
    const int x = r.x() + pad;
    const int w = r.width() - 2 * pad;
    const QFont small = scaled(base, 0.86);
    // Every column starts at the same top, so that the three-line blocks sit in the middle.
    const int block = QFontMetrics(scaled(base, 1.0, true)).height() + QFontMetrics(base).height()
        + QFontMetrics(small).height();
    // Centres a three-line block but never starts above the padding: in a row 80 px high a 50 px
    // block starts 15 px down, while a 70 px block would get 5 and so starts at 10. Columns with
    // fewer lines use the same top.
    const int top = r.y() + qMax(pad, (r.height() - block) / 2);
    switch (index.column()) {
    case TransportHistoryModel::TransportColumn: {
        const QFont bold = scaled(base, 1.0, true);
        int y = top;
        y += line(p, bold, Brand::primary, x, y, w, numberText(row));
        y += line(p, base, Brand::secondary, x, y, w, model->statusLabelAt(index.row()));
        line(p, small, muted(), x, y, w, value(row, "Guia_Transporte"));
        break;
    }
    case TransportHistoryModel::OriginColumn:
    case TransportHistoryModel::DestinationColumn:
        placeBlock(p, base, row, index.column() == TransportHistoryModel::OriginColumn, m_calendar, x, top, w);
        break;
    case TransportHistoryModel::CargoColumn: {
        // A long cargo type takes a second line before it is cut.
        int y = top;
        for (const QString& text : TableColumns::wrapped(value(row, "Tipo_Carga_Descricao"), base, w))
            y += line(p, base, Brand::text, x, y, w, text);
        break;
    }
    case TransportHistoryModel::QuantityColumn:
        line(p, base, Brand::text, x, top, w, model->quantityAt(index.row()));
        break;
    case TransportHistoryModel::VehicleColumn: {
        int y = top;
        y += line(p, scaled(base, 1.0, true), Brand::text, x, y, w, value(row, "Chave"));
        line(p, base, Brand::text, x, y, w, joined({value(row, "Reboque"), value(row, "Reboque2")}));
        break;
    }
    case TransportHistoryModel::ViewColumn: {
        const int side = 36;
        paintViewButton(p, QRect(r.center().x() - side / 2, r.center().y() - side / 2, side, side), hovered);
        break;
    }
    default: break;
    }
    // The focus marks the whole current row, not only the cell that Qt calls current.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // Without an item view as the option's widget, the focus state of the single cell decides
    // instead.
    const bool focusRow = view ? view->hasFocus() && view->currentIndex().row() == index.row()
                               : bool(option.state & QStyle::State_HasFocus);
    // Each cell draws its own piece of the row's frame; the two flags say whether it is the first
    // or the last column, where the frame has its ends.
    if (focusRow)
        paintRowFrame(p, r, index.column() == 0, index.column() == model->columnCount() - 1);
    p->restore();
}

// The height is fixed whatever the row holds; paint() places the text within it.
QSize TransportCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {160, HistoryLook::rowHeight};
}

// Works out what each column needs by feeding it the same texts and fonts that paint() uses. The
// result depends on m_calendar, because calendar mode draws no flags, so it has to be measured
// again when the mode changes.
QList<TableColumns::Need> TransportCellDelegate::needs(const TransportHistoryModel& model, const QFont& font,
                                                       const QFont& header) const
{
    using TableColumns::Need;
    const QFont bold = scaled(font, 1.0, true);
    const QFont small = scaled(font, 0.86);
    const QFontMetrics fm(font), boldFm(bold), smallFm(small), headerFm(header);
    // Each column starts with the padding that paint() leaves on both sides, 2 * 10 = 20 px.
    QList<Need> out(TransportHistoryModel::ColumnCount, Need(2 * pad));
    // The button column has a fixed width, and the header loop below stops before it, so its
    // header text is not measured.
    out[TransportHistoryModel::ViewColumn] = Need::exactly(64);
    for (int c = 0; c < TransportHistoryModel::ViewColumn; ++c)
        out[c].wraps(headerFm, model.headerData(c, Qt::Horizontal).toString());
    // Caps the work on long lists. Rows past the cap do not count towards the widths; a text of
    // theirs that is too wide is elided when painted.
    const qsizetype rows = std::min(model.allRows().size(), qsizetype(TableColumns::measuredRows));
    for (qsizetype r = 0; r < rows; ++r) {
        const Row& row = model.allRows().at(r);
        Need& transport = out[TransportHistoryModel::TransportColumn];
        transport.line(boldFm, numberText(row));
        // Here r is a position in allRows(), hence statusLabelOf() and quantityOf(); paint() has
        // the row of a model index and uses statusLabelAt() and quantityAt(). The two kinds should
        // not be mixed.
        transport.line(fm, model.statusLabelOf(r));
        transport.line(smallFm, value(row, "Guia_Transporte"));
        for (const bool origin : {true, false}) {
            const QLatin1String side = origin ? QLatin1String("_Origem") : QLatin1String("_Destino");
            Need& place = out[origin ? TransportHistoryModel::OriginColumn : TransportHistoryModel::DestinationColumn];
            // Trimmed and upper-cased as in placeBlock(). Whether a picture exists is not looked
            // up here, so the wider of flag and code is reserved: a code 12 px wide still gives 20
            // + 7 = 27.
            const QString code = row.value(QLatin1String("Pais") + side).trimmed().toUpper();
            // The flag, or the code in small type where there is no picture.
            const int flag = m_calendar || code.isEmpty() ? 0 : std::max(flagWidth, smallFm.horizontalAdvance(code)) + flagGap;
            // The flag's width is added to the city line alone, matching the shift in
            // placeBlock().
            place.line(boldFm, row.value(QLatin1String("Cidade") + side), flag);
            place.line(smallFm, row.value(QLatin1String("Nome") + side));
            place.line(smallFm, row.value(QLatin1String("Data") + side));
        }
        out[TransportHistoryModel::CargoColumn].wraps(fm, value(row, "Tipo_Carga_Descricao"));
        out[TransportHistoryModel::QuantityColumn].line(fm, model.quantityOf(row));
        out[TransportHistoryModel::VehicleColumn].line(boldFm, value(row, "Chave"));
        out[TransportHistoryModel::VehicleColumn].line(fm, joined({value(row, "Reboque"), value(row, "Reboque2")}));
    }
    return out;
}

TransportCardDelegate::TransportCardDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

// Takes the whole item rectangle, as paint() passes it, not the card already cut down. For an item
// 300 px wide at x = 0, right() is 299 and the button starts at 299 - 14 - 36 = 249.
QRect TransportCardDelegate::forwardRect(const QRect& card)
{
    const QRect inner = card.adjusted(0, 0, 0, -HistoryLook::cardGap);
    return QRect(inner.right() - cardPad - 36, inner.top() + cardPad - 4, 36, 36);
}

void TransportCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const TransportHistoryModel*>(index.model());
    if (!model)
        return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Leaves the gap to the next card free at the bottom and one pixel at the right, so that the
    // border stays inside the item.
    const QRect card = option.rect.adjusted(0, 0, -1, -HistoryLook::cardGap);
    const bool hovered = option.state & QStyle::State_MouseOver;
    p->setPen(QPen(option.state & QStyle::State_HasFocus ? Brand::secondary : Brand::fieldBorder,
                   option.state & QStyle::State_HasFocus ? 2 : 1));
    p->setBrush(Brand::surface);
    // Moving the outline in by half a pixel puts a 1 px pen on pixel centres; on whole coordinates
    // antialiasing would smear it over two pixels.
    p->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p->setRenderHint(QPainter::Antialiasing, false);

    const Row& row = model->rowAt(index.row());
    const QFont base = option.font;
    const QFont small = scaled(base, 0.86);
    const int x = card.x() + cardPad;
    const QRect forward = forwardRect(option.rect);
    // The head lines end 8 px before the button: in a 300 px item at x = 0 that leaves 249 - 14 -
    // 8 = 227 px.
    const int headWidth = forward.left() - x - 8;
    int y = card.y() + cardPad;
    y += line(p, scaled(base, 1.25, true), Brand::primary, x, y, headWidth, numberText(row));
    y += line(p, base, Brand::secondary, x, y, headWidth, model->statusLabelAt(index.row()));
    // A missing guide still uses up its line, because sizeHint() counts that line for every card
    // and the divider should sit at the same height in all of them.
    const QString guide = value(row, "Guia_Transporte");
    if (!guide.isEmpty())
        y += line(p, small, muted(), x, y, headWidth, guide);
    else
        y += QFontMetrics(small).height();
    paintViewButton(p, forward, hovered);

    y += 6;
    p->setPen(Brand::fieldBorder);
    p->drawLine(x, y, card.right() - cardPad, y);
    y += 8;

    const int arrow = 28;
    // Both places get half of what the arrow leaves: a card 299 px wide gives (299 - 28 - 28) / 2
    // = 121 px each.
    const int blockWidth = (card.width() - 2 * cardPad - arrow) / 2;
    const int h = placeBlock(p, base, row, true, m_calendar, x, y, blockWidth);
    {
        // The arrow from origin to destination, drawn.
        const int cy = y + QFontMetrics(base).height() / 2;
        // The arrow keeps 6 px from the origin block and 8 px from the destination block, so it is
        // 28 - 14 = 14 px long.
        const int ax = x + blockWidth + 6;
        const int bx = x + blockWidth + arrow - 8;
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QPen(muted(), 1.5));
        p->drawLine(ax, cy, bx, cy);
        p->drawLine(bx - 4, cy - 4, bx, cy);
        p->drawLine(bx - 4, cy + 4, bx, cy);
        p->setRenderHint(QPainter::Antialiasing, false);
    }
    placeBlock(p, base, row, false, m_calendar, x + blockWidth + arrow, y, blockWidth);
    // The origin block's height serves for both, since placeBlock() returns a height that depends
    // on the fonts and not on the texts.
    y += h + 6;
    const int w = card.width() - 2 * cardPad;
    y += line(p, base, Brand::text, x, y, w,
              value(row, "Tipo_Carga_Descricao") + QStringLiteral(" · ") + model->quantityAt(index.row()));
    // Without a Chave the last line is left out, trailers included; the card keeps its height.
    const QString vehicle = value(row, "Chave");
    if (!vehicle.isEmpty())
        line(p, base, Brand::text, x, y, w, joined({vehicle, value(row, "Reboque"), value(row, "Reboque2")}));
    p->restore();
}

QSize TransportCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Every card has the same height (uniform sizes: scrolling 20,000 rows costs nothing).
    const QFontMetrics fm(option.font);
    const QFontMetrics big(scaled(option.font, 1.25, true));
    const QFontMetrics small(scaled(option.font, 0.86));
    const int head = big.height() + fm.height() + small.height();
    const int place = QFontMetrics(scaled(option.font, 1.0, true)).height() + 2 * small.height();
    // Follows paint() from top to bottom: the 14 is the 6 px above and 8 px below the divider, the
    // 6 the space under the places, then two lines for cargo and vehicle. With heights of 22
    // (big), 18 (base and bold) and 15 (small) it is 14 + 55 + 14 + 48 + 6 + 36 + 14 = 187, plus
    // the gap.
    const int height = cardPad + head + 14 + place + 6 + 2 * fm.height() + cardPad;
    return {300, height + HistoryLook::cardGap};
}
