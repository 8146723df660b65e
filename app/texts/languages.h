#pragma once

#include <QList>
#include <QString>

// One entry of the language chooser: the locale tag and the language's own name, shown
// the same in every interface language.
struct LanguageChoice {
    QString tag;
    QString name;
};

// The 15 interface languages in the chooser's order.
const QList<LanguageChoice>& languageChoices();
