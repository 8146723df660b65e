#include "ui/country_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

// The flag pictures live in a resource of the static appui library; register them once,
// from the global namespace as Q_INIT_RESOURCE requires.
static void registerFlagResources()
{
    Q_INIT_RESOURCE(fretora_flags);
}

namespace {

void ensureFlagResources()
{
    static const bool registered = (registerFlagResources(), true);
    Q_UNUSED(registered);
}

constexpr int flagWidth = 20;
constexpr int flagHeight = 14;
constexpr int flagGap = 7;
constexpr int codePixelSize = 11;

} // namespace

QString CountryLabel::flagPath(const QString& code)
{
    return QStringLiteral(":/assets/flags/") + code.toLower() + QStringLiteral(".png");
}

CountryLabel::CountryLabel(const QString& code, const QString& text, std::optional<Style> style,
                           QWidget* parent)
    : QWidget(parent)
{
    ensureFlagResources();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    if (!code.isEmpty()) {
        const QPixmap flag(flagPath(code));
        auto* front = new QLabel(this);
        if (!flag.isNull()) {
            front->setObjectName(QStringLiteral("country-flag"));
            front->setPixmap(flag);
            front->setScaledContents(true);
            front->setFixedSize(flagWidth, flagHeight);
            // A picture: read, and shown on hover, as the country's code.
            front->setAccessibleName(code.toUpper());
            front->setToolTip(code.toUpper());
        } else {
            front->setObjectName(QStringLiteral("country-code"));
            front->setText(code);
            QFont small = front->font();
            small.setPixelSize(codePixelSize);
            front->setFont(small);
        }
        layout->addWidget(front, 0, Qt::AlignVCenter);
        layout->addSpacing(flagGap);
    }

    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("country-text"));
    // Takes the remaining width and may be narrowed below its text.
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_text->setMinimumWidth(1);
    if (style && style->font)
        m_text->setFont(*style->font);
    const QColor color = style && style->color ? *style->color : defaultColor;
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, color);
    m_text->setPalette(palette);
    layout->addWidget(m_text, 1, Qt::AlignVCenter);
}
