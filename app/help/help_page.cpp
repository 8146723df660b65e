/*
 * Shows a guided tour one step at a time: a progress line and chooser on top, the menu entries and
 * text of the step in a scrolling middle, and two buttons below. The constructor builds the
 * widgets once, and refresh() then fills in whatever depends on the step. The current step in
 * m_state is the single source for what is shown. A choice in the chooser, next() and previous()
 * change it through setStep(), which ends in refresh(). On the last step next() leaves the tour
 * through the page stack instead.
 */
#include "help/help_page.h"

#include "ui/theme.h"
#include "help/help_texts.h"
#include "texts/client_texts.h"
#include "texts/partner_texts.h"
#include "texts/text_table.h"
#include "ui/accessibility.h"
#include "ui/card.h"
#include "ui/elided_text.h"
#include "ui/icons.h"
#include "ui/localize.h"
#include "ui/page_stack.h"
#include "ui/title_bar.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor& brand = Brand::primary;

// Steps and the menu keys each explains.
const char* const stepKeys[HelpPage::stepCount][3] = {
    {"home", "assigned", "scheduled"},
    {"request", nullptr, nullptr},
    {"drafts", "confirmed", "history"},
    {"statement", "debt", nullptr},
    {"settings", nullptr, nullptr},
};

// Gives the icon beside a menu key. The keys must be spelled as in stepKeys; one without an entry
// here still gets a row, with the document icon.
Icons::Kind iconOf(const QString& key)
{
    // Built on the first call and kept for later ones, because refresh() asks again for each row
    // it makes.
    static const QHash<QString, Icons::Kind> icons = {
        {QStringLiteral("home"), Icons::Kind::House},         {QStringLiteral("assigned"), Icons::Kind::Lorry},
        {QStringLiteral("scheduled"), Icons::Kind::Calendar}, {QStringLiteral("request"), Icons::Kind::Document},
        {QStringLiteral("drafts"), Icons::Kind::Magnifier},   {QStringLiteral("confirmed"), Icons::Kind::CheckedList},
        {QStringLiteral("history"), Icons::Kind::History},    {QStringLiteral("statement"), Icons::Kind::Wallet},
        {QStringLiteral("debt"), Icons::Kind::Receipt},       {QStringLiteral("settings"), Icons::Kind::Settings},
    };
    return icons.value(key, Icons::Kind::Document);
}

// `inner` in the middle of a full-width row, at most the content width wide.
QWidget* centred(QWidget* inner, QWidget* parent)
{
    // Putting `inner` into the layout also makes it a child of the row, so callers may create it
    // without a parent.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 0, 16, 0);
    // The side stretches have factor 0 and `inner` has factor 1, so `inner` takes the width first
    // and the sides share only what its maximum leaves over. In a page 1000 wide, 968 remain
    // inside the margins: `inner` gets 760 and each side about 104. In a narrow window the sides
    // shrink to nothing.
    layout->addStretch(0);
    inner->setMaximumWidth(HelpPage::contentWidth);
    layout->addWidget(inner, 1);
    layout->addStretch(0);
    return row;
}

// The step text as paragraphs: "\n\n" separates paragraphs, "\n" breaks a line.
QString paragraphs(const QString& text)
{
    QStringList out;
    // The text is escaped before the line breaks are put in; the other way round, the <br> tags
    // would be escaped too and show as text. The escaping also keeps characters such as & and <
    // from being read as markup by the rich-text label.
    for (const QString& para : text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts))
        out << QStringLiteral("<p style=\"margin:0 0 12px 0; line-height:135%\">") + para.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"))
                   + QStringLiteral("</p>");
    return out.join(QString());
}

} // namespace

// Builds the page from top to bottom and leaves the parts that depend on the step empty until
// refresh() at the end. The language is set only here, and the title, the chooser entries and the
// Previous button are not written again afterwards, so another language needs a new page.
HelpPage::HelpPage(QString language, QHash<QString, QString> labels, QWidget* parent)
    : QWidget(parent), m_language(std::move(language)), m_labels(std::move(labels))
{
    setObjectName(QStringLiteral("help-page"));
    // Uses the member because the parameter has been moved from in the initialiser list; the same
    // goes for `labels`.
    localize(this, texts::localeOf(m_language).locale());
    setRole(this, Role::Page);

    // Lives only for the constructor. refresh() makes its own from m_language when it needs the
    // texts again.
    const HelpTexts texts(m_language);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_titleBar = new TitleBar(texts.title(), TitleBar::Leading::Back, this);
    m_titleBar->setObjectName(QStringLiteral("help-title-bar"));
    layout->addWidget(m_titleBar);

    // Progress line and step chooser.
    auto* top = new QWidget;
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 16, 0, 8);
    topLayout->setSpacing(12);
    auto* progressRow = new QHBoxLayout;
    progressRow->setSpacing(12);
    m_progress = new QProgressBar(top);
    m_progress->setObjectName(QStringLiteral("help-progress"));
    // The value shown is the step's number counted from 1, so the first step already fills one
    // fifth and the last one fills the bar. The 0 of the range is not used by any step.
    m_progress->setRange(0, stepCount);
    // The count stands in the label beside the bar, which refresh() writes as "1 / 5".
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(6);
    setRole(m_progress, Role::Steps);
    m_progressText = new QLabel(top);
    m_progressText->setObjectName(QStringLiteral("help-progress-text"));
    QFont pf = m_progressText->font();
    pf.setWeight(QFont::DemiBold);
    m_progressText->setFont(pf);
    setRole(m_progressText, Role::Heading);
    progressRow->addWidget(m_progress, 1, Qt::AlignVCenter);
    progressRow->addWidget(m_progressText);
    topLayout->addLayout(progressRow);

    m_chooser = new ElidedComboBox(top);
    m_chooser->setObjectName(QStringLiteral("help-chooser"));
    m_chooser->setMinimumHeight(40);
    // Entries go in by step order, so an entry's index is its step. The handler below and
    // setCurrentIndex() in refresh() both rely on that.
    for (int i = 0; i < stepCount; ++i)
        m_chooser->addItem(stepEntry(i));
    // activated is emitted only when the user picks an entry, not when code sets the index.
    // Picking the entry that is already current also gets here and brings the text back to its
    // top.
    connect(m_chooser, &QComboBox::activated, this, [this](int index) { setStep(index); });
    setReaderLabel(m_chooser, texts[HelpText::chapter]);
    // The bar shows no text of its own, so a screen reader needs a name for it.
    m_progress->setAccessibleName(texts.title());
    topLayout->addWidget(m_chooser);
    // `top` was created without a parent; from here on it belongs to the row, and through it to
    // the page.
    layout->addWidget(centred(top, this));

    // Menu keys of the step and the step text in a card.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("help-scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Makes the content follow the width of the viewport, which lets the labels wrap. Content that
    // never needs to be wider also makes the horizontal scroll bar needless.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    setRole(m_scroll, Role::Reading); // a Tab stop: the arrow keys then scroll the text
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    auto* scrolled = new QWidget;
    scrolled->setAutoFillBackground(false);
    auto* scrolledLayout = new QVBoxLayout(scrolled);
    scrolledLayout->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget;
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(0, 8, 0, 16);
    innerLayout->setSpacing(16);
    // Holds the rows of menu keys in a container of its own, so refresh() can empty and refill
    // m_keys without disturbing the card below it.
    auto* keys = new QWidget(inner);
    keys->setObjectName(QStringLiteral("help-keys"));
    m_keys = new QVBoxLayout(keys);
    m_keys->setContentsMargins(0, 0, 0, 0);
    m_keys->setSpacing(10);
    innerLayout->addWidget(keys);

    auto* card = new Card(inner);
    card->setObjectName(QStringLiteral("help-card"));
    auto* cardLayout = card->body();
    cardLayout->setContentsMargins(20, 18, 20, 8);
    cardLayout->setSpacing(10);
    m_heading = new QLabel(card);
    m_heading->setObjectName(QStringLiteral("help-heading"));
    // The heading comes from the text table as plain words, and this keeps the label from guessing
    // that a text with markup characters is HTML.
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setWordWrap(true);
    QFont hf = m_heading->font();
    // Grows with the inherited font instead of using a fixed size: 10 points become 12.
    hf.setPointSizeF(hf.pointSizeF() * 1.2);
    hf.setWeight(QFont::Bold);
    m_heading->setFont(hf);
    setRole(m_heading, Role::Heading);
    m_body = new QLabel(card);
    m_body->setObjectName(QStringLiteral("help-body"));
    // The body is HTML made by paragraphs(), which escapes the text first. Text set here by
    // another way has to be escaped as well.
    m_body->setTextFormat(Qt::RichText);
    m_body->setWordWrap(true);
    // Selection by mouse alone gives the label no keyboard focus, so it adds no Tab stop inside
    // the scroll area.
    m_body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cardLayout->addWidget(m_heading);
    cardLayout->addWidget(m_body);
    innerLayout->addWidget(card);
    // Takes up the spare height when the step is shorter than the viewport, so the rows and the
    // card stay at the top with their natural height.
    innerLayout->addStretch(1);
    scrolledLayout->addWidget(centred(inner, scrolled));
    m_scroll->setWidget(scrolled);
    // The only part of the page with a stretch factor: extra height goes to the text, while the
    // title, the chooser and the buttons keep theirs.
    layout->addWidget(m_scroll, 1);

    // Previous and next/finish.
    auto* buttons = new QWidget;
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(0, 8, 0, 16);
    buttonLayout->setSpacing(12);
    m_previous = new QPushButton(texts.previous(), buttons);
    m_previous->setObjectName(QStringLiteral("help-previous"));
    m_previous->setMinimumHeight(44);
    m_previous->setCursor(Qt::PointingHandCursor);
    setKind(m_previous, ButtonKind::Outlined);
    // The button is hidden on the first step. Keeping its space then leaves the other button in
    // its half of the row, at the same place and width on each step.
    QSizePolicy keep = m_previous->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_previous->setSizePolicy(keep);
    // Created without a text, because its text depends on the step; refresh() gives it one.
    m_next = new QPushButton(buttons);
    m_next->setObjectName(QStringLiteral("help-next"));
    m_next->setMinimumHeight(44);
    m_next->setDefault(true);
    m_next->setCursor(Qt::PointingHandCursor);
    connect(m_previous, &QPushButton::clicked, this, &HelpPage::previous);
    connect(m_next, &QPushButton::clicked, this, &HelpPage::next);
    buttonLayout->addWidget(m_previous, 1);
    buttonLayout->addWidget(m_next, 1);
    layout->addWidget(centred(buttons, this));

    // Each call places its second widget right after the first, so the calls have to follow the
    // order of the chain: back button, chooser, text, Previous, Next. They stand this late because
    // setTabOrder() needs both widgets in the same window, and the rows made by centred() have
    // joined the page only by now.
    setTabOrder(m_titleBar->leadingButton(), m_chooser);
    setTabOrder(m_chooser, m_scroll);
    setTabOrder(m_scroll, m_previous);
    setTabOrder(m_previous, m_next);
    // Must come last: it writes to the progress line, the chooser, the rows, the card and both
    // buttons, which have to exist.
    refresh();
}

// Leaves out the empty places of stepKeys, so step 1 gives only "request" and step 3 gives
// "statement" and "debt". A step outside 0 to 4 gives an empty list.
QStringList HelpPage::menuKeys(int step)
{
    QStringList keys;
    if (step < 0 || step >= stepCount)
        return keys;
    // A row of the table has room for three keys and is filled up with null pointers, which are
    // skipped here.
    for (const char* key : stepKeys[step])
        if (key)
            keys << QLatin1String(key);
    return keys;
}

// Looks in three places in turn: the labels given to the constructor, the partner texts for the
// two freight lists, then the client texts. A key that none of them knows gives an empty string.
// The chooser and the rows both use it, so an entry has the same name in both.
QString HelpPage::label(const QString& key) const
{
    // Presence decides, not content: a label given as an empty string is still used. Testing the
    // iterator tells this apart from a missing key, which value() alone would not.
    if (const auto it = m_labels.constFind(key); it != m_labels.constEnd())
        return *it;
    // The two freight lists have no client text of their own.
    if (key == QLatin1String("assigned"))
        return PartnerTexts(m_language)[PartnerText::assigned];
    if (key == QLatin1String("scheduled"))
        return PartnerTexts(m_language)[PartnerText::scheduled];
    // Goes through an optional because the key is a string and may name no client text; only a key
    // that was found is used as an index.
    const std::optional<ClientText> text = ClientTexts::keyOf(key);
    return text ? ClientTexts(m_language)[*text] : QString();
}

// Counts from 1 for the reader while steps count from 0, so step 3 starts with "4. " and goes on
// with the labels of "statement" and "debt". The constructor calls this once per step, after
// m_labels and m_language are set.
QString HelpPage::stepEntry(int step) const
{
    QStringList labels;
    for (const QString& key : menuKeys(step))
        labels << label(key);
    return QString::number(step + 1) + QStringLiteral(". ") + labels.join(QStringLiteral(" / "));
}

int HelpPage::step() const
{
    return m_state.step;
}

// The one place that changes the step. A value out of range is ignored and the page stays as it
// is, which previous() relies on. Setting the current step again is not skipped: it redraws the
// page and scrolls to the top.
void HelpPage::setStep(int step)
{
    if (step < 0 || step >= stepCount)
        return;
    m_state.step = step;
    refresh();
}

// Serves both meanings of the right-hand button, whose text refresh() switches on the last step.
void HelpPage::next()
{
    // Has to be caught here: setStep() would ignore the step past the end, and the button would do
    // nothing.
    if (m_state.step == stepCount - 1) {
        // Without a page stack around it, for instance when the page is shown alone, the last step
        // simply stays.
        if (auto* stack = PageStack::of(this))
            stack->close(this);
        // Leaves at once, so no member is used after the stack has been asked to close the page.
        return;
    }
    setStep(m_state.step + 1);
}

// On the first step this asks for -1, which setStep() ignores, so no check is needed here.
void HelpPage::previous()
{
    setStep(m_state.step - 1);
}

// Brings the whole page in line with m_state.step and can be called at any time after the
// constructor has made the widgets. It reads the step but does not change it, so it cannot start
// another round of itself.
void HelpPage::refresh()
{
    const HelpTexts texts(m_language);
    const int step = m_state.step;

    // One more than the step, matching the range set in the constructor: step 0 shows 1 of 5.
    m_progress->setValue(step + 1);
    m_progressText->setText(QString::number(step + 1) + QStringLiteral(" / ") + QString::number(stepCount));
    {
        // Keeps the chooser silent while the page moves it, so a change made by the buttons is not
        // reported as one made in the list. The braces end the blocking right after the index is
        // set.
        const QSignalBlocker block(m_chooser);
        m_chooser->setCurrentIndex(step);
    }

    // takeAt() gives up the layout item but deletes nothing, so the row widget and the item each
    // need their own delete; the labels in a row go with it as its children. Deleting at once is
    // possible because rows hold only labels, none of which can be the sender of the click that
    // led here. The loop ends when the layout is empty and takeAt() returns null.
    while (QLayoutItem* item = m_keys->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Read on each refresh, so after a move to a screen of another density the icons are right
    // from the next step on.
    const qreal dpr = devicePixelRatioF();
    for (const QString& key : menuKeys(step)) {
        // Has no parent yet; addWidget() at the end of the loop hands it to the container of
        // m_keys.
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("help-key-") + key);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(12);
        auto* badge = new QLabel(row);
        // With an icon of 20 in the middle, 8 remain on each side.
        badge->setFixedSize(36, 36);
        badge->setAlignment(Qt::AlignCenter);
        setRole(badge, Role::Badge);
        // The size is in logical pixels, and the ratio gives the pixmap enough real ones: at a
        // ratio of 2 it holds 40 by 40, and the icon stays sharp.
        badge->setPixmap(Icons::icon(iconOf(key), brand).pixmap(QSize(20, 20), dpr));
        auto* text = new QLabel(label(key), row);
        // The label may come from the caller of the constructor, so it is shown letter by letter
        // and not taken for HTML.
        text->setTextFormat(Qt::PlainText);
        QFont f = text->font();
        f.setWeight(QFont::Bold);
        text->setFont(f);
        setRole(text, Role::Heading);
        rowLayout->addWidget(badge);
        rowLayout->addWidget(text, 1);
        m_keys->addWidget(row);
    }

    // A step's text carries its heading as its first line. In the English text of step 0 the first
    // line end is at index 16: the heading is "Access and tasks" and the body starts at 17, with
    // the line end itself left out.
    const QString body = texts.body(step);
    const qsizetype cut = body.indexOf(u'\n');
    // A text without a line end is all heading; the body is then emptied and hidden below.
    m_heading->setText(cut < 0 ? body : body.left(cut));
    // The scroll area is a Tab stop, so a screen reader announces the step's heading when the
    // focus arrives there. It follows the heading and must be set after it.
    m_scroll->setAccessibleName(m_heading->text());
    m_body->setText(cut < 0 ? QString() : paragraphs(body.mid(cut + 1)));
    // Hidden rather than left empty, so that the card does not keep a gap for the label.
    m_body->setVisible(cut >= 0);

    // Only its visibility changes; its place in the row is kept by the size policy set in the
    // constructor.
    m_previous->setVisible(step > 0);
    // The text has to change on the same step on which next() closes the page; both compare with
    // stepCount - 1.
    m_next->setText(step == stepCount - 1 ? texts.finish() : texts.next());

    // Starts each step at its first line. Otherwise the position from the step before would
    // remain, and a reader who had scrolled down would land in the middle of the new text.
    m_scroll->verticalScrollBar()->setValue(0);
}
