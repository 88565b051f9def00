/*
 * Turns a condiment's document values into typed fields, with mask bits for colour, action and
 * name.
 */
#include "orders/CondimentXml.h"

using namespace DocumentValue;

void CCondimentXml::ReadAction(const DocValue& value)
{
    Action = Number(value);
    // A value that reads as -1 counts as not given, just like a missing one.
    SetHasAction(Action != -1);
}

void CCondimentXml::ReadColor(const DocValue& background, const DocValue& foreground)
{
    Color = ColorWord(background, foreground);
    // Unlike an item's, a condiment's colour counts as given even when 0.
    SetHasColor(true);
}

void CCondimentXml::ReadTransType(const DocValue& value)
{
    TransType = Number(value);
}

void CCondimentXml::ReadName(const DocValue& value)
{
    // A name that is present but empty still counts as given.
    Name = value.value_or(QString());
    SetHasName(value.has_value());
}

void CCondimentXml::ReadPreModifiers(const DocValueList& entries)
{
    PreModifiers = CountedList(entries);
}
