#include "ui/localize.h"

#include <QWidget>

void localize(QWidget* widget, const QLocale& locale)
{
    if (!widget)
        return;
    widget->setLocale(locale); // children inherit it unless they set their own
    widget->setLayoutDirection(locale.textDirection());
}
