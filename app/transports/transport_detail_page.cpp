/*
 * Shows one freight, loaded asynchronously, and opens its invoice and attachments. The phase in
 * m_state decides what is seen: load() sets it, fills in the freight and has buildContent() make
 * the cards, and refresh() then brings the widgets into line with the state. Resizing and the
 * start or end of an opening also lead to refresh(), so it may run at any time and must cope with
 * widgets that don't exist. An invoice and an attachment share m_opening, so one opening excludes
 * another. After each wait a coroutine checks that its run is still live before it goes on.
 */
#include "transports/transport_detail_page.h"

#include "base/session_view.h"
#include "platform/platform.h"
#include "service/client_service.h"
#include "texts/client_texts.h"
#include "texts/number_format.h"
#include "texts/request_texts.h"
#include "texts/status_texts.h"
#include "texts/text_table.h"
#include "ui/card.h"
#include "ui/country_label.h"
#include "ui/icons.h"
#include "ui/load_pane.h"
#include "ui/localize.h"
#include "ui/modal.h"
#include "ui/snackbar.h"
#include "ui/theme.h"
#include "ui/title_bar.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Stands in for an empty value, so that a row of a card still shows its label with something
// beside it.
const QString dash = QStringLiteral("—");

// Tests for an empty text alone: a value made of spaces is shown as it is, without the dash.
QString shown(const QString& value)
{
    return value.isEmpty() ? dash : value;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    setRole(label, Role::Heading);
    return label;
}

// A label and its value side by side, two fifths and three fifths of the width; the
// value can be selected and copied.
QWidget* field(const QString& label, const QString& value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("transport-detail-field"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* name = new QLabel(label, row);
    name->setObjectName(QStringLiteral("field-label"));
    name->setWordWrap(true);
    setRole(name, Role::Muted);
    auto* text = new QLabel(shown(value), row);
    text->setObjectName(QStringLiteral("field-value"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setCursor(Qt::IBeamCursor);
    // With the Ignored policy the layout disregards how wide the texts would like to be, so the
    // stretch factors 2 and 3 alone share out the width. A row 512 wide has 500 left after the
    // spacing of 12, which gives 200 to the label and 300 to the value. The labels of fields under
    // each other line up for the same reason.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(name, 2, Qt::AlignTop);
    layout->addWidget(text, 3, Qt::AlignTop);
    return row;
}

// The card of one place: suffix "Origem" or "Destino".
Card* placeCard(const Row& row, const QString& suffix, const QString& title, const RequestTexts& request,
                QWidget* parent)
{
    auto* card = new Card(parent);
    card->setObjectName(QStringLiteral("transport-detail-") + suffix.toLower());
    auto* body = card->body();
    body->setSpacing(8);
    body->addWidget(heading(title, card));
    // Joins the start of a column's name to the suffix: "Nome_" with "Origem" reads Nome_Origem,
    // so one function serves both places. The suffix must therefore match the spelling of the
    // columns exactly.
    auto value = [&](const char* prefix) { return row.value(QLatin1String(prefix) + suffix); };

    auto* name = new QLabel(value("Nome_"), card);
    name->setObjectName(QStringLiteral("place-name"));
    name->setWordWrap(true);
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = name->font();
    bold.setWeight(QFont::Bold);
    name->setFont(bold);
    body->addWidget(name);

    body->addWidget(new CountryLabel(value("Pais_").trimmed().toUpper(), value("Cidade_"), std::nullopt, card));
    // Without an address the line is left out altogether, while the date below keeps its height
    // even when empty.
    if (const QString address = value("Morada_"); !address.isEmpty()) {
        auto* line = new QLabel(address, card);
        line->setObjectName(QStringLiteral("place-address"));
        line->setWordWrap(true);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        body->addWidget(line);
    }
    auto* date = new QLabel(value("Data_"), card);
    date->setObjectName(QStringLiteral("place-date"));
    date->setMinimumHeight(date->fontMetrics().height()); // an empty line when absent
    body->addWidget(date);
    // A number that is absent gets no row, so the dash of field() doesn't appear here. Both kinds
    // of number carry the same label.
    for (const char* phone : {"Telefone_", "Telemovel_"})
        if (const QString number = value(phone); !number.isEmpty())
            body->addWidget(field(request[RequestText::phone], number, card));
    // Takes up the spare height, so the texts stay at the top when the other place's card beside
    // this one is taller.
    body->addStretch(1);
    return card;
}

// The modal sheet listing the attachments, each with the icon of its kind of file; one
// click or Enter on a row chooses it (once: a second click or key press while the sheet
// closes chooses nothing more), and accepting gives the chosen row.
class AttachmentsSheet : public QDialog {
public:
    // What the sheet needs of one attachment. The position in the list passed in is also the row
    // number that chosen() gives back.
    struct File {
        QString name;
        Icons::FileKind kind;
    };
    AttachmentsSheet(const QString& title, const QList<File>& files, QWidget* parent)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("transport-attachments-sheet"));
        setWindowTitle(title);
        setModal(true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 8, 8, 16);
        auto* top = new QHBoxLayout;
        top->addWidget(heading(title, this), 1);
        auto* close = new QToolButton(this);
        close->setObjectName(QStringLiteral("transport-attachments-close"));
        close->setIcon(Icons::icon(Icons::Kind::Close, Brand::primary));
        close->setToolTip(QDialog::tr("Close"));
        close->setAccessibleName(close->toolTip());
        connect(close, &QToolButton::clicked, this, &QDialog::reject);
        top->addWidget(close);
        layout->addLayout(top);
        m_list = new QListView(this);
        m_list->setObjectName(QStringLiteral("transport-attachments-list"));
        // Owned by the list view, since a view doesn't take ownership of the model it is given.
        auto* model = new QStandardItemModel(m_list);
        for (const File& file : files) {
            auto* item = new QStandardItem(Icons::fileIcon(file.kind, Brand::primary), file.name);
            item->setData(static_cast<int>(file.kind), kindRole);
            item->setEditable(false);
            model->appendRow(item);
        }
        m_list->setModel(model);
        m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_list->setIconSize(QSize(28, 28));
        m_list->setSpacing(4);
        m_list->setFrameShape(QFrame::NoFrame);
        m_list->setCursor(Qt::PointingHandCursor);
        // Makes the first file current, so Enter has a row to act on before any arrow key is
        // pressed.
        m_list->setCurrentIndex(m_list->model()->index(0, 0));
        // A click on a row, or Enter (which the view reports as an activation; so is a
        // double click where the style opens on one).
        connect(m_list, &QListView::clicked, this, &AttachmentsSheet::choose);
        connect(m_list, &QListView::activated, this, &AttachmentsSheet::choose);
        layout->addWidget(m_list, 1);
        // At most 560 wide and six tenths of the window's height: over a window of 1000 by 800 the
        // sheet is 560 by 480, over one of 400 by 800 it is 400 by 480.
        if (parent && parent->window()) {
            const QWidget* w = parent->window();
            resize(qMin(w->width(), 560), w->height() * 6 / 10);
        }
    }
    // The role of a row's Icons::FileKind.
    static constexpr int kindRole = Qt::UserRole + 1;
    // The row that was chosen, or -1 as long as there is none.
    int chosen() const { return m_chosen; }

private:
    void choose(const QModelIndex& index)
    {
        // One click can arrive both as clicked and as activated, depending on the style. The first
        // of them sets m_chosen and the second is dropped here, so accept() runs once.
        if (m_chosen >= 0 || !index.isValid())
            return;
        // Set before accept(), so the row is already there for whoever reads chosen() once the
        // dialog is accepted.
        m_chosen = index.row();
        accept();
    }

    QListView* m_list = nullptr;
    int m_chosen = -1;
};

} // namespace

// Builds the frame that stays for the life of the page: title bar, load pane and the empty column
// inside the scroll area. The cards come later from buildContent(), and the last step starts the
// first load, so the widgets it uses must exist by then.
TransportDetailPage::TransportDetailPage(Session session, QString number, Loader loader, QString invoiceField,
                                         InvoiceOpener invoiceOpener, QWidget* parent)
    : QWidget(parent)
    , m_session(std::move(session))
    , m_number(std::move(number))
    , m_loader(std::move(loader))
    , m_invoiceField(std::move(invoiceField))
    , m_invoiceOpener(std::move(invoiceOpener))
{
    setObjectName(QStringLiteral("transport-detail"));
    setRole(this, Role::Page);
    localize(this, texts::localeOf(language()).locale());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_titleBar = new TitleBar(QString(), TitleBar::Leading::Back, this);
    m_titleBar->setObjectName(QStringLiteral("transport-detail-title-bar"));
    layout->addWidget(m_titleBar);
    // The page takes the keyboard on the back arrow: Escape and Tab work at once.
    setFocusProxy(m_titleBar->leadingButton());

    m_pages = new LoadPane(QStringLiteral("transport-detail"), this);

    auto* scroll = new QScrollArea(m_pages);
    scroll->setObjectName(QStringLiteral("transport-detail-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A Tab stop of its own: on a small window most of the freight is below the edge,
    // and the arrow and page keys scroll it (the buttons in it would reach only theirs).
    setRole(scroll, Role::Reading);
    scroll->setFocusPolicy(Qt::StrongFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One column, centred, at most contentWidth wide.
    auto* scrolled = new QWidget;
    auto* centre = new QHBoxLayout(scrolled);
    centre->setContentsMargins(16, 16, 16, 16);
    m_content = new QWidget(scrolled);
    m_content->setMaximumWidth(contentWidth);
    centre->addWidget(m_content);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(14);
    scroll->setWidget(scrolled);
    m_pages->addContent(scroll);
    layout->addWidget(m_pages, 1);

    // A first value from the width the widget has now, which may not be its final one;
    // resizeEvent() corrects it when the page is given its size.
    m_state.sideBySide = width() >= sideBySideWidth;
    refresh();
    load();
}

TransportDetailPage::~TransportDetailPage() = default;

QString TransportDetailPage::language() const
{
    return SessionView(m_session).language();
}

// The level is compared as text, so "07" doesn't count as "7". The field must be a whole number as
// well: "120" passes, while an empty text, "0", "-3" and "12.5" don't, the last because the
// conversion fails.
bool TransportDetailPage::invoiceAllowed(const Session& session, const Row& row, const QString& invoiceField)
{
    if (SessionView(session).level() != QLatin1String("7"))
        return false;
    bool ok = false;
    const qlonglong document = row.value(invoiceField).toLongLong(&ok);
    return ok && document > 0;
}

QString TransportDetailPage::attachmentName(const Row& attachment)
{
    const QString name = attachment.value(QStringLiteral("Nome_Ficheiro"));
    return name.isEmpty() ? QStringLiteral("CMR") : name;
}

Icons::FileKind TransportDetailPage::attachmentKind(const Row& attachment)
{
    // A name without a dot has no ending to go by, so the URL decides: "scan.pdf" is judged by
    // itself, "scan" by its URL. The same holds for an empty name, which attachmentName() lists as
    // CMR.
    const QString name = attachment.value(QStringLiteral("Nome_Ficheiro")).trimmed();
    return Icons::fileKindOf(name.contains(QLatin1Char('.')) ? name : attachment.value(QStringLiteral("URL")));
}

bool TransportDetailPage::isLoading() const
{
    return m_state.phase == Phase::Loading;
}

bool TransportDetailPage::isBusy() const
{
    return m_opening.busy();
}

// Stores the new session in either case, so later openings use it, but loads again only for a new
// language. Otherwise the freight on show stays untouched.
void TransportDetailPage::setSession(const Session& session)
{
    // Compared before the assignment below, because language() reads m_session; afterwards the two
    // would always be equal.
    const bool reload = SessionView(session).language() != language();
    m_session = session;
    if (!reload)
        return;
    localize(this, texts::localeOf(language()).locale());
    load();
}

// Fetches the freight and moves the page from Loading to Loaded or Failed. It may be called while
// an earlier load is still waiting: restart() begins a new run, and a run that is no longer live
// returns without touching the state, so a late answer in the old language can't replace the newer
// one.
QCoro::Task<void> TransportDetailPage::load()
{
    auto run = m_loading.restart();
    m_state.phase = Phase::Loading;
    refresh();
    const Loader loader = m_loader; // lives in this frame while the loader runs
    const Session session = m_session;
    try {
        TransportDetail detail = co_await loader(session);
        if (!run.live())
            co_return;
        // Stored before buildContent(), which reads the freight from m_state and takes no
        // arguments.
        m_state.loaded = std::move(detail);
        m_state.phase = Phase::Loaded;
        // Inside the try block, so an exception while the cards are being made also ends in the
        // Failed phase.
        buildContent();
    } catch (const std::exception&) {
        // A failure of an outdated run is ignored too, or it would put the error in place of what
        // the newer load shows.
        if (!run.live())
            co_return;
        // Drops the freight of an earlier load, so detail() doesn't go on giving out data the page
        // no longer shows.
        m_state.loaded = {};
        m_state.phase = Phase::Failed;
    }
    // Needed after success as well as failure: it turns the pane to the new phase and sets up the
    // widgets just made, including hiding the progress bar when nothing is being opened.
    refresh();
}

void TransportDetailPage::buildContent()
{
    // The loaded freight in one column; made anew for every load.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // The two buttons aren't made for every freight. Without this reset a pointer could be left at
    // a button that is on its way out, and refresh() would use it; null tells refresh() to pass
    // over it.
    m_invoiceButton = nullptr;
    m_attachmentsButton = nullptr;
    m_places = nullptr;

    const Row& row = m_state.loaded.detail;
    const ClientTexts client(language());
    const RequestTexts request(language());
    const StatusTexts status(language());

    auto* summary = new Card(m_content);
    summary->setObjectName(QStringLiteral("transport-detail-summary"));
    summary->body()->setSpacing(10);
    summary->body()->addWidget(field(QStringLiteral("OS"), row.value(QStringLiteral("Agenda")), summary));
    summary->body()->addWidget(field(client[ClientText::status], status.label(row), summary));
    summary->body()->addWidget(field(request[RequestText::cargo], row.value(QStringLiteral("Tipo_Carga_Descricao")), summary));
    m_column->addWidget(summary);

    // The opener governs the whole row of shortcuts: without it there is no attachments button
    // either, even when files were loaded.
    if (m_invoiceOpener) {
        auto* shortcuts = new QWidget(m_content);
        shortcuts->setObjectName(QStringLiteral("transport-detail-shortcuts"));
        auto* line = new QHBoxLayout(shortcuts);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        if (invoiceAllowed(m_session, row, m_invoiceField)) {
            m_invoiceButton = new QPushButton(Icons::icon(Icons::Kind::Receipt, Brand::onPrimary), client[ClientText::invoice],
                                              shortcuts);
            m_invoiceButton->setObjectName(QStringLiteral("transport-detail-invoice"));
            connect(m_invoiceButton, &QPushButton::clicked, this, &TransportDetailPage::openInvoice);
            line->addWidget(m_invoiceButton);
        }
        // The number of files is part of the button's text, as in "(3)" after the word; with no
        // files there is no button.
        if (const qsizetype count = m_state.loaded.attachments.size(); count > 0) {
            m_attachmentsButton = new QPushButton(
                Icons::icon(Icons::Kind::Document, Brand::primary),
                client[ClientText::attachments] + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')'),
                shortcuts);
            m_attachmentsButton->setObjectName(QStringLiteral("transport-detail-attachments"));
            setKind(m_attachmentsButton, ButtonKind::Outlined);
            connect(m_attachmentsButton, &QPushButton::clicked, this, &TransportDetailPage::showAttachments);
            line->addWidget(m_attachmentsButton);
        }
        line->addStretch(1);
        m_column->addWidget(shortcuts);
    }

    // The direction given here is provisional: refresh() sets it from m_state.sideBySide. The
    // equal stretch of 1 gives both cards the same share of the width when they stand side by
    // side.
    m_places = new QBoxLayout(QBoxLayout::LeftToRight);
    m_places->setSpacing(14);
    m_places->addWidget(placeCard(row, QStringLiteral("Origem"), request[RequestText::origin], request, m_content), 1);
    m_places->addWidget(placeCard(row, QStringLiteral("Destino"), request[RequestText::destination], request, m_content), 1);
    m_column->addLayout(m_places);

    auto* loads = new Card(m_content);
    loads->setObjectName(QStringLiteral("transport-detail-loads"));
    loads->body()->setSpacing(10);
    const QString trailers = client[ClientText::trailers];
    const auto value = [&row](const char* key) { return row.value(QLatin1String(key)); };
    // The quantity in the language's number symbols, the two weights in kilograms.
    const NumberFormat numbers(language());
    const std::pair<QString, QString> fields[] = {
        {request[RequestText::quantity], numbers.quantity(value("Quantidade"))},
        {client[ClientText::originWeight], numbers.weight(value("Quantidade_Origem"))},
        {client[ClientText::arrivalWeight], numbers.weight(value("Quantidade_Destino"))},
        {client[ClientText::vehicle], value("Chave")},
        {trailers + QStringLiteral(" 1"), value("Reboque")},
        {trailers + QStringLiteral(" 2"), value("Reboque2")},
        {QStringLiteral("CMR"), value("Guia_Remessa")},
        {request[RequestText::guide], value("Guia_Transporte")},
    };
    // An empty text turns into the dash in field(), so the card has the same eight rows for every
    // freight.
    for (const auto& [label, text] : fields)
        loads->body()->addWidget(field(label, text, loads));
    m_column->addWidget(loads);

    m_openingProgress = new QProgressBar(m_content);
    m_openingProgress->setObjectName(QStringLiteral("transport-detail-opening"));
    // A range from 0 to 0 makes the bar an indicator without an end, as the length of an opening
    // isn't known. It is made visible or hidden by refresh().
    m_openingProgress->setRange(0, 0);
    m_openingProgress->setTextVisible(false);
    m_openingProgress->setFixedHeight(6);
    setRole(m_openingProgress, Role::Steps);
    m_column->addWidget(m_openingProgress);
    m_column->addStretch(1);
}

// Brings the widgets into line with m_state, the language and m_opening. It changes no state
// itself, so calling it once too often does no harm, while a change of state without it stays
// unseen.
void TransportDetailPage::refresh()
{
    const ClientTexts client(language());
    m_titleBar->setTitle(client[ClientText::transport] + QStringLiteral(" #") + m_number);
    // The scrolling page is a Tab stop: a screen reader names it as the page.
    if (auto* scroll = findChild<QScrollArea*>(QStringLiteral("transport-detail-scroll")))
        scroll->setAccessibleName(client[ClientText::transport] + QStringLiteral(" #") + m_number);
    switch (m_state.phase) {
    case Phase::Loading: m_pages->showBusy(); break;
    case Phase::Failed: m_pages->showFailed(RequestTexts(language())[RequestText::loadError]); break;
    case Phase::Loaded: m_pages->showContent(); break;
    }
    // The rest concerns the cards alone. A change of width during a load isn't lost: it stays in
    // m_state.sideBySide, and the refresh() that ends load() applies it.
    if (m_state.phase != Phase::Loaded)
        return;
    // Both buttons are disabled during any opening, whichever of them started it, because they
    // share m_opening.
    const bool busy = m_opening.busy();
    if (m_invoiceButton)
        m_invoiceButton->setEnabled(!busy);
    if (m_attachmentsButton)
        m_attachmentsButton->setEnabled(!busy);
    if (m_openingProgress)
        m_openingProgress->setVisible(busy);
    if (m_places)
        m_places->setDirection(m_state.sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void TransportDetailPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Acts only when the limit of 650 is crossed: from 700 to 660 nothing changes, from 660 to 640
    // the cards go one below the other. This spares a refresh() at each step while a window is
    // dragged.
    const bool sideBySide = event->size().width() >= sideBySideWidth;
    if (sideBySide != m_state.sideBySide) {
        m_state.sideBySide = sideBySide;
        refresh();
    }
}

// A plain function that a button's signal can be connected to. The coroutine starts running at the
// call and carries on although its task is dropped here; it deals with failures of the opener
// itself.
void TransportDetailPage::openInvoice()
{
    invoice();
}

// Asks the opener for the address, then hands that to the system. A thrown exception and a refusal
// by the system both leave opened false and lead to the same message.
QCoro::Task<void> TransportDetailPage::invoice()
{
    if (!m_invoiceOpener)
        co_return;
    // Gives no run while another opening is in progress, so a second request does nothing. The run
    // is held until the coroutine returns, which keeps the buttons disabled through the wait.
    auto run = m_opening.begin();
    if (!run)
        co_return;
    const InvoiceOpener opener = m_invoiceOpener; // lives in this frame while it runs
    const Session session = m_session;
    bool opened = false;
    try {
        const QUrl address = co_await opener(session);
        if (!run->live())
            co_return;
        opened = Platform::urlOpener().open(address);
    } catch (const std::exception&) {
        opened = false;
    }
    // Checked again, because an exception skips the check after the wait: a run that has ended
    // must not show a message.
    if (run->live() && !opened)
        openFailed();
}

void TransportDetailPage::openAttachment(int index)
{
    // The index comes from outside the class or from the sheet, so one beyond the loaded files is
    // ignored without a message. With three files, 0 to 2 are accepted.
    if (index < 0 || index >= m_state.loaded.attachments.size())
        return;
    // Nothing is awaited here, yet the run is still needed: it keeps an attachment from being
    // opened while an invoice is being fetched.
    auto run = m_opening.begin();
    if (!run)
        return;
    bool opened = false;
    try {
        const QUrl address = attachmentUri(m_state.loaded.attachments[index].value(QStringLiteral("URL")));
        opened = Platform::urlOpener().open(address);
    } catch (const std::exception&) {
        opened = false;
    }
    if (!opened)
        openFailed();
}

void TransportDetailPage::showAttachments()
{
    attachments();
}

// Shows the sheet and waits for the choice. m_sheet allows one sheet at a time, and none is shown
// during an opening or without files.
QCoro::Task<void> TransportDetailPage::attachments()
{
    auto run = m_sheet.begin();
    if (!run || m_opening.busy() || m_state.loaded.attachments.isEmpty())
        co_return;
    QList<AttachmentsSheet::File> files;
    // Added in the order of the loaded attachments, so the row chosen in the sheet serves directly
    // as the index for openAttachment().
    for (const Row& file : std::as_const(m_state.loaded.attachments))
        files.append({attachmentName(file), attachmentKind(file)});
    auto* sheet = new AttachmentsSheet(ClientTexts(language())[ClientText::attachments], files, this);
    std::function<QVariant()> result = [sheet] { return QVariant(sheet->chosen()); };
    const std::optional<QVariant> chosen = co_await Modal::ask(sheet, std::move(result));
    // Without an answer from the sheet nothing is opened, and that isn't treated as a failure.
    if (!run->live() || !chosen)
        co_return;
    // The sheet's part ends here, before the opening starts under m_opening, so the two actions
    // don't overlap.
    run->finish();
    openAttachment(chosen->toInt());
}

// Shared by the invoice and the attachments, with the same text as a failed load. The page's
// content and phase stay as they are, so the user can try again.
void TransportDetailPage::openFailed()
{
    Snackbar::show(this, RequestTexts(language())[RequestText::loadError]);
}
