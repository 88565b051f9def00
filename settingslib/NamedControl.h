#pragma once

#include "widgets/DialogTranslator.h"

#include <QString>

// A control named by its control id, as tests and the translator find it.
template <typename Widget>
Widget* NamedControl(Widget* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

// The same, with its text taken from the language table by that id.
template <typename Widget>
Widget* TranslatedControl(Widget* widget, int id)
{
    NamedControl(widget, id);
    CDialogTranslator::SetTextId(widget, id);
    return widget;
}
