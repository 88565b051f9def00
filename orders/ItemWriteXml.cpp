/*
 * Writes items as XML by moving the document's current position: each element that is entered is
 * left again with GoToParent, so the next sibling lands at the right depth. A missing or extra
 * step would nest later elements wrongly. CItems::WriteXml calls the item version once per item,
 * and both report failure through their result.
 */
#include "orders/Item.h"
#include "orders/Items.h"

#include "common/VX256Attr.h"
#include "common/XML.h"

namespace {

void WritePremodifiers(CXML& document, const QStringList& lines)
{
    document.CreateChild(QStringLiteral("PreModifier"), true);
    // The entries are named S0, S1 and so on after the count; an empty list still gives an element
    // with count 0.
    document.AddTextChild(QStringLiteral("Count"), QString::number(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        document.AddTextChild(QStringLiteral("S") + QString::number(i), lines.at(i));
    document.GoToParent();
}

void WriteColor(CXML& document, int attr)
{
    document.CreateChild(QStringLiteral("Color"), true);
    document.SetAttribute(QStringLiteral("BG"), QString::number(CVX256Attr::GetBackIndex(AttrWord(attr))));
    document.SetAttribute(QStringLiteral("FG"), QString::number(CVX256Attr::GetForeIndex(AttrWord(attr))));
    document.GoToParent();
}

} // namespace

bool CItem::WriteXml(CXML& document, bool useMergedQty) const
{
    // Starting from the root makes each call independent of where the previous one left the
    // position. The "Order" element must already exist.
    document.GoToRoot();
    if (!document.EnterChild(QStringLiteral("Order")) || !document.CreateChild(QStringLiteral("Item"), true))
        return false;
    // A merged quantity of -1 means none, while 0 is a real value. With 4 merged and 2 current,
    // the item is written with 4 when merging is asked for, otherwise with 2.
    const int qty = useMergedQty && GetMergedQty() >= 0 ? GetMergedQty() : GetCurrentQty();
    document.AddTextChild(QStringLiteral("ID"), GetXmlID());
    // A removed item is still written, with the code of CItemXml::Void instead of Add.
    document.AddTextChild(QStringLiteral("TransType"), IsRemoved() ? QStringLiteral("2") : QStringLiteral("1"));
    document.AddTextChild(QStringLiteral("Name"), GetName());
    document.AddTextChild(QStringLiteral("Category"), m_state.category);
    document.AddTextChild(QStringLiteral("Quantity"), QString::number(qty));
    WritePremodifiers(document, m_state.premodifiers);
    WriteColor(document, GetAttr());
    for (int i = 0; i < GetCondimentCount(); ++i) {
        const CCondiment* condiment = GetCondimentAt(i);
        document.CreateChild(QStringLiteral("Condiment"), true);
        document.AddTextChild(QStringLiteral("ID"), condiment->GetElementID().GetCondimentNo());
        document.AddTextChild(QStringLiteral("TransType"), QStringLiteral("1"));
        document.AddTextChild(QStringLiteral("Name"), condiment->GetName());
        WriteColor(document, condiment->GetAttr());
        document.AddTextChild(QStringLiteral("Action"), QStringLiteral("1"));
        // Unlike the item itself, a condiment without premodifiers gets no such element.
        if (!condiment->GetPremodifiers().isEmpty())
            WritePremodifiers(document, condiment->GetPremodifiers());
        document.GoToParent();
    }
    document.GoToParent();
    return true;
}

bool CItems::WriteXml(CXML& document) const
{
    bool all = true;
    for (int i = 0; i < GetCount(); ++i)
        all = GetItemAt(i)->WriteXml(document, false) && all;
    return all;
}
