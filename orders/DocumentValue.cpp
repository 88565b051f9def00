/*
 * Reads typed values out of an order document. ValuesOf flattens an element of either XML tree
 * into name and text pairs, so Find and CountedList work the same for both. Number, ShortNumber
 * and ColorWord then turn single texts into integers, with a fixed result for missing or empty
 * input.
 */
#include "orders/DocumentValue.h"

#include "common/TextHelpers.h"
#include "common/XmlTree.h"

#include <QMap>


namespace DocumentValue {

namespace {

// The index n of a name that is exactly "S" followed by n in "%d" form.
std::optional<int> EntryIndex(const QString& name)
{
    // At most nine digits follow the S, so the number fits an int.
    if (name.size() < 2 || name.size() > 10 || name[0] != QLatin1Char('S'))
        return std::nullopt;
    bool ok = false;
    const int index = name.mid(1).toInt(&ok);
    // Writing the number back rejects other spellings: "S01" parses as 1, which gives "S1" and
    // does not match.
    if (!ok || index < 0 || QStringLiteral("S%1").arg(index) != name)
        return std::nullopt;
    return index;
}

} // namespace

int Number(const DocValue& value)
{
    if (!value || value->isEmpty())
        return -1;
    return LeadingInt(*value);
}

int ShortNumber(const QString& text, int fallback)
{
    // Nine digits reach 999999999, which still fits an int.
    if (text.isEmpty() || text.size() > 9)
        return fallback;
    return LeadingInt(text);
}

int ColorWord(const DocValue& background, const DocValue& foreground)
{
    if (!background || background->isEmpty() || !foreground || foreground->isEmpty())
        return 0;
    // Each part is cut to its low byte: 2 and 14 give 2 * 256 + 14 = 526, and a background of 258
    // counts as 2.
    return (LeadingInt(*background) & 0xFF) * 256 + (LeadingInt(*foreground) & 0xFF);
}

DocValueList ValuesOf(const QDomElement& element)
{
    DocValueList values;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        values.append({attribute.name(), attribute.value()});
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        values.append({child.tagName(), child.text()});
    return values;
}

DocValueList ValuesOf(const CXmlElement& element)
{
    DocValueList values;
    for (const auto& [name, value] : element.Attributes())
        values.append({name, value});
    for (const auto& child : element.Children())
        values.append({child->Name(), child->Text()});
    return values;
}

DocValue Find(const DocValueList& values, const QString& name)
{
    for (const auto& [key, text] : values) {
        if (key == name)
            return text;
    }
    return std::nullopt;
}

QStringList CountedList(const DocValueList& values, bool* counted)
{
    const DocValue countText = Find(values, QStringLiteral("Count"));
    const int count = countText && !countText->isEmpty() ? ShortNumber(*countText, -1) : -1;
    // Set before the early return, so the caller gets an answer on both paths. A count of 3 with
    // no entries gives true and an empty list.
    if (counted)
        *counted = count >= 1;
    if (count < 1)
        return {};

    // Walking the names present gives what asking for S0..S<count-1> in turn
    // would give, without looping over a count the sender may have inflated.
    QMap<int, QString> entries;
    for (const auto& [name, text] : values) {
        const std::optional<int> index = EntryIndex(name);
        // With a count of 3, S5 is ignored, and a second S0 does not replace the first.
        if (index && *index < count && !entries.contains(*index))
            entries.insert(*index, text);
    }
    QStringList list;
    // QMap runs in key order, so S2 ahead of S0 in the document still comes out after it. Empty
    // texts are dropped only here, so an empty first S0 still shuts out a later one.
    for (const QString& text : std::as_const(entries)) {
        if (!text.isEmpty())
            list << text;
    }
    return list;
}

} // namespace DocumentValue
