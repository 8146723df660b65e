#pragma once

#include "base/ordered_map.h"
#include "partner/request_form.h"
#include "ui/card.h"

#include <QPointer>
#include <QString>
#include <QValidator>
#include <QWidget>
#include <optional>

class CountryLabel;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;
class QVBoxLayout;
class TextField;

// The label above a field of the request form.
QLabel* requestFieldLabel(QWidget* parent);
// A text field of the request form named `name`, taking at most `length` characters
// when `length` is above 0.
TextField* requestTextField(const QString& name, int length, QWidget* parent);

// The number-of-freights field takes a new text only when FreightCount's filter does.
class FreightCountValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override;
};

// A labelled choice from option rows (Codigo shown as Descricao), with its validation
// text under it. Long texts are cut with an ellipsis by the combo box itself.
class RequestChoiceField : public QWidget {
public:
    RequestChoiceField(const QString& name, QWidget* parent);

    QComboBox* combo() const;
    int labelHeight() const;
    // `spoken` is what a screen reader says for the field, when more than the label.
    void setLabel(const QString& text, const QString& spoken = {});
    // Read-only, the chosen entry shows as a text to read, select and copy, in the
    // combo box's place and with its label.
    void setReadOnly(bool readOnly);
    void setError(const QString& text);

    // The entries of `options`, and `code` chosen when one of them has it.
    void setOptions(const Rows& options, const std::optional<QString>& code);
    std::optional<QString> codeAt(int index) const;

private:
    bool sameOptions(const Rows& options) const;

    QLabel* m_label;
    QComboBox* m_combo;
    QLineEdit* m_value;
    QLabel* m_error;
    Rows m_options;
};

// One end of the transport: title, country and district/region, town/city and address
// (paired from `PartnerRequestForm::pairWidth` on), contact name, phone and the date.
class RequestPlacePanel : public Card {
public:
    RequestPlacePanel(PlaceKind kind, QWidget* parent);

    // The panel's title: plain, or, read-only, as a country label of `code`.
    void setTitle(const QString& text, std::optional<QString> code);

    bool paired() const;

    RequestChoiceField* country;
    RequestChoiceField* state;
    RequestChoiceField* city;
    TextField* address;
    TextField* name;
    TextField* phone;
    QPushButton* date;
    QLineEdit* dateValue; // the date in the button's place on a read-only request

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeFields(bool pair);

    PlaceKind m_kind;
    QLabel* m_title;
    QVBoxLayout* m_titleHost;
    QPointer<CountryLabel> m_countryTitle;
    QString m_countryTitleText, m_countryTitleCode;
    QGridLayout* m_grid;
    bool m_paired = false;
};
