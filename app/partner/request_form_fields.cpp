/*
 * Builds the parts of a transport request form: text fields, choices with an error line, and a
 * panel for one end of the transport. A choice keeps a combo box and a read-only line in the same
 * slot: setOptions fills the combo box, while setReadOnly shows one of the two and copies the
 * chosen text across. That copy is made only in setReadOnly, so it must run after setOptions for
 * the line to show a new choice. The panel arranges its location fields at construction and again
 * when a resize crosses the pairing width.
 */
#include "partner/request_form_fields.h"

#include "partner/freight_count.h"
#include "partner/partner_request_form.h"
#include "ui/accessibility.h"
#include "ui/country_label.h"
#include "ui/text_field.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

QString placeName(PlaceKind place)
{
    return place == PlaceKind::Origin ? QStringLiteral("origin") : QStringLiteral("destination");
}

// Starts hidden, so an empty error takes no room in the layout; setError shows it once there is a
// text.
QLabel* errorLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    setRole(label, Role::Error);
    setAccessibleRole(label, QAccessible::Notification);
    label->hide();
    return label;
}

// An empty text clears and hides the label. The same error set twice is announced once, so
// repeated validation does not make a screen reader repeat itself.
void setError(QLabel* label, const QString& text)
{
    // Compared before setText, since afterwards the two texts would be equal and nothing would be
    // announced.
    const bool news = text != label->text();
    label->setText(text);
    label->setVisible(!text.isEmpty());
    if (news && !text.isEmpty())
        announce(label);
}

// The text that stands for a choice or a picker button on a read-only request: a Tab
// stop that can be read, selected and copied, never changed.
QLineEdit* readOnlyValue(const QString& name, QWidget* parent)
{
    auto* value = new QLineEdit(parent);
    value->setObjectName(name);
    value->setReadOnly(true);
    setRole(value, Role::Value);
    value->hide();
    return value;
}

} // namespace

QLabel* requestFieldLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    setRole(label, Role::Muted);
    return label;
}

TextField* requestTextField(const QString& name, int length, QWidget* parent)
{
    auto* field = new TextField(QString(), parent);
    field->setObjectName(name);
    // A length of 0 or less keeps the line edit's own default limit.
    if (length > 0)
        field->edit()->setMaxLength(length); // no counter shown
    return field;
}

// Never answers Intermediate, so a line edit refuses a rejected keystroke or paste at once and
// keeps its former text.
QValidator::State FreightCountValidator::validate(QString& input, int&) const
{
    return FreightCount::inputFormatter(input) ? Acceptable : Invalid;
}

RequestChoiceField::RequestChoiceField(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // placeFields counts this same 4 when it levels the address field; change both together.
    layout->setSpacing(4);
    m_label = requestFieldLabel(this);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(name);
    // The width follows the minimum contents length, not the longest entry, so a long place name
    // cannot widen the panel.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(4);
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_label->setBuddy(m_combo);
    m_value = readOnlyValue(name + QStringLiteral("-value"), this);
    m_error = errorLabel(this);
    layout->addWidget(m_label);
    layout->addWidget(m_combo);
    layout->addWidget(m_value);
    layout->addWidget(m_error);
}

QComboBox* RequestChoiceField::combo() const
{
    return m_combo;
}

// Taken from the size hint, so it can be used before the label has been laid out, as the panel's
// constructor does through placeFields.
int RequestChoiceField::labelHeight() const
{
    return m_label->sizeHint().height();
}

// An empty `spoken` falls back to the visible text. Combo box and read-only line both get the
// name, so it holds whichever of them is shown.
void RequestChoiceField::setLabel(const QString& text, const QString& spoken)
{
    m_label->setText(text);
    // On Linux a drop-down list is read with its label's name.
    m_label->setAccessibleName(spoken.isEmpty() ? text : spoken);
    m_combo->setAccessibleName(spoken.isEmpty() ? text : spoken);
    m_value->setAccessibleName(spoken.isEmpty() ? text : spoken);
}

void RequestChoiceField::setReadOnly(bool readOnly)
{
    m_combo->setVisible(!readOnly);
    m_value->setVisible(readOnly);
    // The buddy follows the visible widget, so the label's shortcut does not point at a hidden
    // one.
    m_label->setBuddy(readOnly ? static_cast<QWidget*>(m_value) : m_combo);
    // Skipped when equal, because setText would drop the user's selection and move the cursor.
    if (m_value->text() != m_combo->currentText())
        m_value->setText(m_combo->currentText());
}

// The leading :: reaches the file's own function, which this member would otherwise hide.
void RequestChoiceField::setError(const QString& text)
{
    ::setError(m_error, text);
}

// Refills the combo box only when the rows differ, then corrects the chosen entry in either case.
// These changes emit currentIndexChanged where the index moves, but not activated, which is kept
// for the user's own choices.
void RequestChoiceField::setOptions(const Rows& options, const std::optional<QString>& code)
{
    if (!sameOptions(options)) {
        m_combo->clear();
        for (const Row& option : options) {
            const QString value = option.value(QStringLiteral("Codigo"));
            // The code is kept as the item's data, where findData and codeAt look for it; it also
            // serves as the text of an option without a description.
            m_combo->addItem(option.value(QStringLiteral("Descricao"), value), value);
        }
        m_options = options;
    }
    // Adding to an empty combo box selects its first entry by itself, so the index is set
    // explicitly. With entries A and B and code B, the index goes from 0 to 1; with no code or an
    // unknown one it becomes -1, nothing chosen.
    const int at = code && hasOption(options, code) ? m_combo->findData(*code) : -1;
    if (m_combo->currentIndex() != at)
        m_combo->setCurrentIndex(at);
}

// An index of -1, the combo box's sign for no choice, gives nothing, as does one past the end.
std::optional<QString> RequestChoiceField::codeAt(int index) const
{
    if (index < 0 || index >= m_combo->count())
        return std::nullopt;
    return m_combo->itemData(index).toString();
}

// The count is checked too, so a combo box whose entries no longer match the remembered rows in
// number is refilled.
bool RequestChoiceField::sameOptions(const Rows& options) const
{
    return options.size() == m_options.size() && options == m_options && m_combo->count() == options.size();
}

RequestPlacePanel::RequestPlacePanel(PlaceKind kind, QWidget* parent)
    : Card(parent), m_kind(kind)
{
    // For the origin this gives "request-origin-", so its city field is named
    // "request-origin-city".
    const QString prefix = QStringLiteral("request-") + placeName(kind) + QLatin1Char('-');
    setObjectName(prefix + QStringLiteral("panel"));
    auto* body = this->body();
    body->setSpacing(10);
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    setRole(m_title, Role::Heading);
    body->addWidget(m_title);
    // Holds the place under the plain title, so that a country title made later still lands above
    // the fields.
    m_titleHost = new QVBoxLayout;
    m_titleHost->setContentsMargins(0, 0, 0, 0);
    body->addLayout(m_titleHost);

    country = new RequestChoiceField(prefix + QStringLiteral("country"), this);
    state = new RequestChoiceField(prefix + QStringLiteral("state"), this);
    city = new RequestChoiceField(prefix + QStringLiteral("city"), this);
    address = requestTextField(prefix + QStringLiteral("address"), FieldLength::address, this);
    m_grid = new QGridLayout;
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(10);
    body->addLayout(m_grid);
    name = requestTextField(prefix + QStringLiteral("name"), FieldLength::name, this);
    phone = requestTextField(prefix + QStringLiteral("phone"), FieldLength::phone, this);
    body->addWidget(name);
    body->addWidget(phone);
    date = new QPushButton(this);
    date->setObjectName(prefix + QStringLiteral("date"));
    setKind(date, ButtonKind::Outlined);
    date->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    body->addWidget(date);
    dateValue = readOnlyValue(prefix + QStringLiteral("date-value"), this);
    body->addWidget(dateValue);
    // Begins in two columns; resizeEvent switches to one if the panel turns out narrower. The grid
    // and its four widgets must exist by now.
    placeFields(true);
}

// Without a code the plain title shows and a country title is removed. With one, the country title
// replaces it and is rebuilt only when text or code has changed.
void RequestPlacePanel::setTitle(const QString& text, std::optional<QString> code)
{
    m_title->setText(text);
    m_title->setVisible(!code);
    if (!code) {
        // The guarded pointer becomes null with the deletion, so a later call neither deletes
        // twice nor takes the old label for a current one.
        delete m_countryTitle;
        return;
    }
    if (m_countryTitle && m_countryTitleText == text && m_countryTitleCode == *code)
        return;
    delete m_countryTitle;
    CountryLabel::Style style;
    // Borrows the heading's font, so both forms of the title look alike.
    style.font = m_title->font();
    m_countryTitle = new CountryLabel(*code, text, style, this);
    m_countryTitle->setObjectName(QStringLiteral("request-") + placeName(m_kind) + QStringLiteral("-title"));
    m_countryTitleText = text;
    m_countryTitleCode = *code;
    m_titleHost->addWidget(m_countryTitle);
}

bool RequestPlacePanel::paired() const
{
    return m_paired;
}

void RequestPlacePanel::resizeEvent(QResizeEvent* event)
{
    Card::resizeEvent(event);
    const bool pair = event->size().width() >= PartnerRequestForm::pairWidth;
    // Rearranges only when the threshold is crossed, not at each step of a resize. A width equal
    // to pairWidth already counts as paired.
    if (pair != m_paired)
        placeFields(pair);
}

// Paired, index i goes to row i / 2 and column i % 2: country (0,0), state (0,1), city (1,0),
// address (1,1). Otherwise the four take rows 0 to 3 of the first column.
void RequestPlacePanel::placeFields(bool pair)
{
    m_paired = pair;
    const QList<QWidget*> fields = {country, state, city, address};
    for (QWidget* w : fields)
        m_grid->removeWidget(w);
    for (int i = 0; i < fields.size(); ++i) {
        if (pair)
            m_grid->addWidget(fields[i], i / 2, i % 2, Qt::AlignTop);
        else
            m_grid->addWidget(fields[i], i, 0, Qt::AlignTop);
    }
    m_grid->setColumnStretch(0, 1);
    // Without stretch the empty second column claims no share of the width in the single-column
    // layout.
    m_grid->setColumnStretch(1, pair ? 1 : 0);
    // Beside a choice, the address field's outline starts level with the choice's box
    // (its own label sits on the outline).
    const int level = city->labelHeight() + 4 - QFontMetrics(address->font()).height() / 2;
    // With a label 17 pixels high and an address font of 16, the margin is 17 + 4 - 8 = 13. qMax
    // keeps a tall font from making it negative.
    address->setContentsMargins(0, pair ? qMax(0, level) : 0, 0, 0);
}
