#include "ui/export_button.h"

#include "export/export_job.h"

// First cut, to be finished: no dialog yet.
struct ExportButton::Parts {
    Source source;
    Stem stem;
    QString language = QStringLiteral("PT");
    bool busy = false;
};

namespace {
ExportButton::PathChooser& chooser()
{
    static ExportButton::PathChooser c;
    return c;
}
} // namespace

ExportButton::ExportButton(QList<ExportFormat> formats, Source source, Stem stem, QWidget* parent)
    : QToolButton(parent), d(new Parts{std::move(source), std::move(stem)}), m_formats(std::move(formats))
{
    setObjectName(QStringLiteral("export"));
    setText(QStringLiteral("Exportar"));
}

ExportButton::~ExportButton() = default;

void ExportButton::setLanguage(const QString& language)
{
    d->language = language;
}

bool ExportButton::busy() const
{
    return d->busy;
}

void ExportButton::setPathChooser(PathChooser c)
{
    chooser() = std::move(c);
}

QString ExportButton::safeFileName(const QString& stem)
{
    return stem;
}

QCoro::Task<std::optional<QString>> ExportButton::exportAs(ExportFormat format)
{
    if (!chooser())
        co_return std::nullopt;
    const auto path = co_await chooser()(this, d->stem() + QLatin1Char('.') + exportExtension(format), format);
    if (!path)
        co_return std::nullopt;
    auto document = d->source(format);
    if (!document)
        co_return std::nullopt;
    const ExportOutcome outcome = co_await writeExport(format, std::move(*document), *path, std::make_shared<ExportProgress>());
    if (!outcome.written)
        co_return std::nullopt;
    Q_EMIT exported(*path);
    co_return path;
}
