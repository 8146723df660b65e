#include "ui/export_button.h"

#include "platform/platform.h"
#include "texts/export_texts.h"
#include "ui/async_action.h"
#include "ui/icons.h"
#include "ui/modal.h"
#include "ui/snackbar.h"
#include "ui/theme.h"

#include <QDialog>
#include <climits>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Where the last file was saved, remembered between sessions in the preferences and,
// where they cannot be written, for this session.
const QString folderKey = QStringLiteral("export/folder");

QString& sessionFolder()
{
    static QString folder;
    return folder;
}

QString lastFolder()
{
    QString folder;
    try {
        folder = Platform::preferences().text(folderKey).value_or(QString());
    } catch (...) {
        folder.clear();
    }
    if (folder.isEmpty())
        folder = sessionFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return folder;
}

void rememberFolder(const QString& folder)
{
    sessionFolder() = folder;
    try {
        Platform::preferences().setText(folderKey, folder);
    } catch (...) {
        // Kept for the session only.
    }
}

ExportButton::PathChooser& chooser()
{
    static ExportButton::PathChooser c;
    return c;
}

ExportButton::Writer& writer()
{
    static ExportButton::Writer w;
    return w;
}

ExportText kindText(ExportFormat format)
{
    switch (format) {
    case ExportFormat::csv: return ExportText::csv;
    case ExportFormat::pdf: return ExportText::pdf;
    case ExportFormat::ics: return ExportText::ics;
    }
    return ExportText::csv;
}

// The system's save dialog, opened on the window without a loop of its own.
QCoro::Task<std::optional<QString>> askPath(QWidget* parent, QString proposed, ExportFormat format, QString language)
{
    const ExportTexts t(language);
    const QString extension = exportExtension(format);
    auto* dialog = new QFileDialog(parent, t[ExportText::exportButton]);
    dialog->setObjectName(QStringLiteral("export-dialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(t[kindText(format)] + QStringLiteral(" (*.") + extension + QLatin1Char(')'));
    dialog->setDefaultSuffix(extension);
    dialog->setDirectory(QFileInfo(proposed).absolutePath());
    dialog->selectFile(QFileInfo(proposed).fileName());
    const auto answer = co_await Modal::ask(dialog, [dialog] { return QVariant(dialog->selectedFiles().value(0)); });
    if (!answer || answer->toString().isEmpty())
        co_return std::nullopt;
    co_return answer->toString();
}

// The progress of a write that takes more than a second: a small window-modal dialog
// with the bar and a Cancel (Escape cancels too). Owned by the button: gone with it.
class ProgressShow : public QObject {
public:
    ProgressShow(QWidget* button, std::shared_ptr<ExportProgress> progress, QString language)
        : QObject(button), m_button(button), m_progress(std::move(progress)), m_language(std::move(language))
    {
        m_timer.setInterval(100);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
        m_started.start();
    }
    ~ProgressShow() override
    {
        if (m_dialog) {
            m_dialog->disconnect(this);
            delete m_dialog;
        }
    }

private:
    void tick()
    {
        if (!m_dialog && m_started.elapsed() >= 1000)
            open();
        if (m_dialog) {
            m_bar->setMaximum(int(std::min<qint64>(m_progress->total, INT_MAX)));
            m_bar->setValue(int(std::min<qint64>(m_progress->done, INT_MAX)));
        }
    }
    void open()
    {
        const ExportTexts t(m_language);
        m_dialog = new QDialog(m_button->window());
        m_dialog->setObjectName(QStringLiteral("export-progress"));
        m_dialog->setWindowTitle(t[ExportText::exportButton]);
        auto* layout = new QVBoxLayout(m_dialog);
        layout->setContentsMargins(24, 20, 24, 16);
        layout->setSpacing(12);
        auto* label = new QLabel(t[ExportText::exporting], m_dialog);
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
        m_bar = new QProgressBar(m_dialog);
        m_bar->setObjectName(QStringLiteral("export-progress-bar"));
        m_bar->setMinimumWidth(280);
        m_bar->setAccessibleName(t[ExportText::exporting]);
        layout->addWidget(m_bar);
        auto* cancel = new QPushButton(t[ExportText::cancel], m_dialog);
        cancel->setObjectName(QStringLiteral("export-cancel"));
        setKind(cancel, ButtonKind::Text);
        layout->addWidget(cancel, 0, Qt::AlignRight);
        QObject::connect(cancel, &QPushButton::clicked, m_dialog, &QDialog::reject);
        // Escape and the window's close button reject the dialog: the write stops.
        QObject::connect(m_dialog, &QDialog::rejected, this, [this] { m_progress->cancelled = true; });
        m_dialog->open();
        cancel->setFocus();
    }

    QWidget* m_button;
    std::shared_ptr<ExportProgress> m_progress;
    QString m_language;
    QTimer m_timer;
    QElapsedTimer m_started;
    QPointer<QDialog> m_dialog;
    QProgressBar* m_bar = nullptr;
};

} // namespace

struct ExportButton::Parts {
    Parts(ExportButton* owner, Source source, Stem stem)
        : source(std::move(source)), stem(std::move(stem)), running(owner, [owner] { owner->refresh(); })
    {
    }
    Source source;
    Stem stem;
    QString language = QStringLiteral("PT");
    bool available = true;
    QMenu* menu = nullptr;
    AsyncAction running;
};

ExportButton::ExportButton(QList<ExportFormat> formats, Source source, Stem stem, QWidget* parent)
    : QToolButton(parent), d(new Parts(this, std::move(source), std::move(stem))), m_formats(std::move(formats))
{
    setObjectName(QStringLiteral("export"));
    setIcon(Icons::icon(Icons::Kind::Export, Brand::primary));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    if (m_formats.size() > 1) {
        d->menu = new QMenu(this);
        d->menu->setObjectName(QStringLiteral("export-menu"));
        for (ExportFormat format : m_formats) {
            QAction* action = d->menu->addAction(QString());
            action->setObjectName(QStringLiteral("export-") + exportExtension(format));
            action->setData(int(format));
            connect(action, &QAction::triggered, this, [this, format] { exportAs(format); });
        }
    }
    connect(this, &QToolButton::clicked, this, [this] {
        if (d->menu)
            openMenu();
        else if (!m_formats.isEmpty())
            exportAs(m_formats.first());
    });
    setLanguage(d->language);
}

ExportButton::~ExportButton() = default;

void ExportButton::setLanguage(const QString& language)
{
    d->language = language;
    const ExportTexts t(language);
    setText(t[ExportText::exportButton]);
    setToolTip(t[ExportText::exportTip]);
    setAccessibleName(t[ExportText::exportButton]);
    setAccessibleDescription(t[ExportText::exportTip]);
    if (d->menu)
        for (QAction* action : d->menu->actions())
            action->setText(t[kindText(ExportFormat(action->data().toInt()))]);
}

bool ExportButton::busy() const
{
    return d->running.busy();
}

void ExportButton::setAvailable(bool available)
{
    d->available = available;
    refresh();
}

void ExportButton::refresh()
{
    setEnabled(d->available && !d->running.busy());
}

void ExportButton::openMenu()
{
    if (!d->menu || !isEnabled() || d->running.busy())
        return;
    // Under the button, its end lined up with the button's when the menu would
    // otherwise run past the window's edge (the button often ends a row).
    const int menuWidth = d->menu->sizeHint().width();
    QPoint at = mapToGlobal(rect().bottomLeft() + QPoint(0, 1));
    if (at.x() + menuWidth > window()->mapToGlobal(QPoint(window()->width(), 0)).x())
        at.setX(mapToGlobal(rect().bottomRight()).x() + 1 - menuWidth);
    d->menu->popup(at);
    // The first kind is marked, so that Enter chooses it and the arrows start there.
    if (!d->menu->actions().isEmpty())
        d->menu->setActiveAction(d->menu->actions().first());
}

void ExportButton::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (d->menu && (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
        && event->modifiers() == Qt::NoModifier) {
        openMenu();
        return;
    }
    if (!d->menu && (key == Qt::Key_Return || key == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void ExportButton::setPathChooser(PathChooser c)
{
    chooser() = std::move(c);
}

void ExportButton::setWriter(Writer w)
{
    writer() = std::move(w);
}

QString ExportButton::safeFileName(const QString& stem)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString out;
    out.reserve(stem.size());
    for (const QChar c : stem)
        out += (c.unicode() < 0x20 || c.unicode() == 0x7f || forbidden.contains(c)) ? QLatin1Char('-') : c;
    while (!out.isEmpty() && (out.back() == u'.' || out.back() == u' '))
        out.chop(1);
    return out;
}

QCoro::Task<std::optional<QString>> ExportButton::exportAs(ExportFormat format)
{
    // Disabled while it runs, the button loses the focus: it takes it back at the end.
    const bool focused = window()->focusWidget() == this;
    auto run = d->running.begin();
    if (!run)
        co_return std::nullopt;
    // A run that is not live belongs to a button being destroyed (its dialog, a child,
    // goes last and ends the wait): the button is touched only while the run is live.
    const auto refocus = qScopeGuard([self = QPointer<ExportButton>(this), focused, &run] {
        const bool live = run->live();
        run->finish();
        if (live && self && focused && self->isEnabled() && self->isVisible())
            self->setFocus(Qt::OtherFocusReason);
    });
    // Everything the rest needs is copied now: the button may be gone after any wait.
    const QPointer<ExportButton> self = this;
    const QPointer<QWidget> window = this->window();
    const QString language = d->language;
    const ExportTexts t(language);
    QString name = safeFileName(d->stem ? d->stem() : QString());
    if (name.isEmpty())
        name = t[ExportText::exportButton];
    const QString proposed = QDir(lastFolder()).filePath(name + QLatin1Char('.') + exportExtension(format));

    // (No co_await inside a conditional expression: GCC 12 mis-destroys its temporaries.)
    std::optional<QString> path;
    if (chooser())
        path = co_await chooser()(this, proposed, format);
    else
        path = co_await askPath(this, proposed, format, language);
    if (!path || !self || !run->live())
        co_return std::nullopt;
    rememberFolder(QFileInfo(*path).absolutePath());

    std::optional<ExportDocument> document = d->source ? d->source(format) : std::nullopt;
    if (!document) {
        Snackbar::show(this, t[ExportText::nothing]);
        co_return std::nullopt;
    }
    auto progress = std::make_shared<ExportProgress>();
    QPointer<ProgressShow> shown = new ProgressShow(this, progress, language);
    ExportOutcome outcome;
    if (writer())
        outcome = co_await writer()(format, std::move(*document), *path, progress);
    else
        outcome = co_await writeExport(format, std::move(*document), *path, progress);
    delete shown.data();

    // The message goes to the window even when the button is gone (the page was left):
    // the file was the user's wish all the same.
    const bool live = self && run->live();
    QWidget* anchor = live ? static_cast<QWidget*>(self.data()) : window.data();
    const QString fileName = QFileInfo(*path).fileName();
    if (outcome.written) {
        if (anchor)
            Snackbar::show(anchor, t[ExportText::saved].arg(fileName));
        if (live)
            Q_EMIT self->exported(*path);
        co_return path;
    }
    if (!outcome.cancelled && anchor)
        Snackbar::show(anchor, t[ExportText::failed].arg(fileName, outcome.error));
    co_return std::nullopt;
}
