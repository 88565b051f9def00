/*
 * Converts an item's optional document values into typed fields and, for those with a mask bit,
 * records whether the document gave them.
 */
#include "orders/ItemXml.h"

using namespace DocumentValue;

void CItemXml::AddCondiment(const CCondimentXml& condiment)
{
    CCondimentXml copy;
    copy.ID = condiment.ID;
    copy.Name = condiment.Name;
    copy.TransType = condiment.TransType;
    copy.Color = condiment.Color;
    copy.Action = condiment.Action;
    copy.ItemID = condiment.ItemID;
    copy.OrderID = condiment.OrderID;
    Condiments.push_back(std::move(copy));
}

void CItemXml::ReadColor(const DocValue& background, const DocValue& foreground)
{
    Color = ColorWord(background, foreground);
    // Only a colour word above 0 is marked as given.
    SetHasColor(Color > 0);
}

void CItemXml::ReadQuantity(const DocValue& value)
{
    Quantity = Number(value);
    // All negative values fold into -1, the mark for no quantity: -3 becomes -1 and clears the
    // bit, while 0 counts as given.
    if (Quantity < 0)
        Quantity = -1;
    SetHasQuantity(Quantity != -1);
}

void CItemXml::ReadPreModifiers(const DocValueList& entries)
{
    bool counted = false;
    PreModifiers = CountedList(entries, &counted);
    SetHasPreModifier(counted);
}

void CItemXml::ReadTransType(const DocValue& value)
{
    TransType = Number(value);
}

void CItemXml::ReadName(const DocValue& value)
{
    Name = value.value_or(QString()).trimmed();
    // Presence decides, not content: a given but blank name is stored empty and still marked.
    SetHasName(value.has_value());
}

void CItemXml::ReadCategory(const DocValue& value)
{
    Category = value.value_or(QString()).trimmed();
    SetHasCategory(value.has_value());
}

void CItemXml::ReadKDSStation(const DocValue& value)
{
    // Both are cleared first, so an absent value or a lone primary leaves no station from an
    // earlier read. "3:5" gives 3 and 5; "3" gives 3 and -1.
    PrimaryStation = -1;
    SecondaryStation = -1;
    if (!value)
        return;
    const QString pair = value->trimmed();
    const qsizetype colon = pair.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        PrimaryStation = Number(value);
        return;
    }
    PrimaryStation = ShortNumber(pair.left(colon), -1);
    SecondaryStation = ShortNumber(pair.mid(colon + 1), -1);
}
