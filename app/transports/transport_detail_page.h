#pragma once

#include "base/ordered_map.h"
#include "transports/transport_detail.h"
#include "ui/async_action.h"
#include "ui/icons.h"

#include <QUrl>
#include <QWidget>
#include <QCoro/QCoroTask>
#include <functional>

class QBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class LoadPane;
class QVBoxLayout;
class TitleBar;

// One freight on a page of its own above the shell: status and cargo, origin and
// destination, quantities and vehicle, and, when the caller gives an invoice opener,
// shortcuts to the customer's invoice and the attached files. The caller supplies the
// data through `loader`; the page runs it once, and again when the language changes.
// Addresses are opened with the system's opener: the invoice as the opener gives it,
// an attachment only when attachmentUri accepts it. The back arrow, Escape and the
// mouse's back button close the page (PageStack).
class TransportDetailPage : public QWidget {
    Q_OBJECT
public:
    // Both are given the page's session as it is when they run.
    using Loader = std::function<QCoro::Task<TransportDetail>(Session session)>;
    using InvoiceOpener = std::function<QCoro::Task<QUrl>(Session session)>;

    // From this width (logical pixels) on, the two place cards stand side by side.
    static constexpr int sideBySideWidth = 650;
    // The widest the column of cards grows.
    static constexpr int contentWidth = 980;

    TransportDetailPage(Session session, QString number, Loader loader, QString invoiceField,
                        InvoiceOpener invoiceOpener = {}, QWidget* parent = nullptr);
    ~TransportDetailPage() override;

    // A new session (a language change): reloads when its Lingua differs.
    void setSession(const Session& session);

    // Opens the invoice, or the attachment at `index`, unless an opening is in progress.
    void openInvoice();
    void openAttachment(int index);
    // The attachments sheet; choosing a file there opens it.
    void showAttachments();

    bool isLoading() const;
    bool isBusy() const;
    bool placesSideBySide() const { return m_state.sideBySide; }
    const TransportDetail& detail() const { return m_state.loaded; }

    // Whether the invoice shortcut applies: the session's Level is exactly "7" and the
    // invoice field of the row holds a whole number above 0.
    static bool invoiceAllowed(const Session& session, const Row& row, const QString& invoiceField);
    // The name an attachment is listed under: its Nome_Ficheiro, or "CMR".
    static QString attachmentName(const Row& attachment);
    // What an attachment holds, by the ending of its Nome_Ficheiro, else of its URL.
    static Icons::FileKind attachmentKind(const Row& attachment);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Phase { Loading, Failed, Loaded };
    struct State {
        Phase phase = Phase::Loading;
        TransportDetail loaded;
        bool sideBySide = true;
    };

    QCoro::Task<void> load();
    QCoro::Task<void> invoice();
    QCoro::Task<void> attachments();
    void buildContent();
    void refresh();
    void openFailed();
    QString language() const;

    Session m_session;
    QString m_number;
    Loader m_loader;
    QString m_invoiceField;
    InvoiceOpener m_invoiceOpener;
    State m_state;

    TitleBar* m_titleBar = nullptr;
    LoadPane* m_pages = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    QBoxLayout* m_places = nullptr;
    QPushButton* m_invoiceButton = nullptr;
    QPushButton* m_attachmentsButton = nullptr;
    QProgressBar* m_openingProgress = nullptr;

    AsyncAction m_loading{this, [this] { refresh(); }};
    AsyncAction m_opening{this, [this] { refresh(); }};
    AsyncAction m_sheet{this};
};
