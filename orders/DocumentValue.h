#pragma once

#include <QDomElement>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

class CXmlElement;

// A value as an order document gives it: the text of an attribute or of a
// child element, or nothing when the document does not name it. A value that
// is present but empty is not the same as a missing one.
using DocValue = std::optional<QString>;

// The named values of one element in lookup order (attributes first, then
// child elements in document order); the first of a name wins.
using DocValueList = QList<QPair<QString, QString>>;

namespace DocumentValue {

// -1 for a missing or empty value, else LeadingInt of the whole text.
int Number(const DocValue& value);

// LeadingInt for a text of 1 to 9 characters, else the fallback.
int ShortNumber(const QString& text, int fallback);

// A colour given as "BG" and "FG": both present and non-empty give the
// attribute word (background byte high, foreground byte low), else 0.
int ColorWord(const DocValue& background, const DocValue& foreground);

// A counted text list ("Count", then "S0" to "S<Count-1>"): the non-empty
// entries in index order. `counted` says whether the count was 1 or more.
// Only names the element holds are visited, so a huge count costs nothing.
QStringList CountedList(const DocValueList& values, bool* counted = nullptr);

// The named values of an element as the XML cursor looks them up: each
// attribute, then each child element with its text.
DocValueList ValuesOf(const QDomElement& element);
DocValueList ValuesOf(const CXmlElement& element);

// The value of a name in a DocValueList (first occurrence), or nothing.
DocValue Find(const DocValueList& values, const QString& name);

} // namespace DocumentValue
