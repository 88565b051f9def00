#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

// New elements of a document with far fewer copies: a plain name (ASCII
// letters, digits and "_:.-", not starting with a digit, "." or "-"), one
// the document always accepts, goes to a copy of a bare element of the
// document, renamed; any other name is checked by the document itself.
class DomElementMaker {
public:
    // Null for a name the document refuses. The element shares the name's
    // text: a save names hundreds of elements from the same few strings.
    QDomElement Make(QDomDocument& document, const QString& name);
    // The bare element belongs to the document it was made in: forgotten
    // when the maker moves to another one.
    void Forget() { m_model = QDomElement(); }

private:
    QDomElement m_model;
};
