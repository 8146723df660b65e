#pragma once

#include "export/export_document.h"
#include "export/export_job.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>

// The "Export" button of a screen. With one file kind it asks for the file at once;
// with several it opens a menu of the kinds first. It then proposes a file name in the
// system's save dialog, takes a snapshot of what the screen shows from the screen's
// source, writes the file without freezing the window (a progress with a cancel when
// it takes more than a second) and names the file in a snackbar when it is written; a
// failure says why, and nothing on the screen changes either way. Reachable by Tab,
// pressed with Enter or Space; its tooltip says what it does. objectName "export".
class ExportButton : public QToolButton {
    Q_OBJECT
public:
    // What the screen shows now, as a document of the given kind; nothing when there
    // is nothing to export (no rows, still loading). Called on the interface thread when
    // the user has chosen the file; it copies what it needs and returns at once.
    using Source = std::function<std::optional<ExportDocument>(ExportFormat format)>;
    // The proposed file name without extension: the section and the period.
    using Stem = std::function<QString()>;

    ExportButton(QList<ExportFormat> formats, Source source, Stem stem, QWidget* parent = nullptr);
    ~ExportButton() override;

    // The language of the button, its menu, the dialog's filters and the messages.
    void setLanguage(const QString& language);
    QList<ExportFormat> formats() const { return m_formats; }
    // A write is running (the button is disabled meanwhile).
    bool busy() const;
    // Whether the screen has something to export now (rows shown, not loading): the
    // button is enabled when it has and no export is running.
    void setAvailable(bool available);

    // The whole action for one kind: the save dialog, the snapshot, the write, the
    // message. Returns the path written, or nothing when the user cancelled or it failed.
    QCoro::Task<std::optional<QString>> exportAs(ExportFormat format);

    // Replaces the save dialog (the developer tour and tests that are not about the
    // dialog): given the proposed path and the kind, the chosen path or nothing.
    using PathChooser = std::function<QCoro::Task<std::optional<QString>>(QWidget* parent, QString proposed, ExportFormat format)>;
    static void setPathChooser(PathChooser chooser);
    // Replaces writeExport (tests of the progress and of a write that fails or is
    // stopped); an empty writer restores writeExport.
    using Writer = std::function<QCoro::Task<ExportOutcome>(ExportFormat format, ExportDocument document,
                                                            QString path, std::shared_ptr<ExportProgress> progress)>;
    static void setWriter(Writer writer);

    // A file name made safe for every desktop system from a stem: characters that
    // Windows forbids in names (\ / : * ? " < > |) and control characters become "-",
    // trailing dots and spaces go.
    static QString safeFileName(const QString& stem);

Q_SIGNALS:
    void exported(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void openMenu();

    struct Parts;
    std::unique_ptr<Parts> d;
    QList<ExportFormat> m_formats;
};
