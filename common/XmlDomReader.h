#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

class QXmlStreamReader;

// Reads a document into a DOM as QDomDocument::setContent() does (same
// nodes, names, texts and attributes, same documents refused), with far
// fewer allocations: an element of a plain name is a renamed copy of a bare
// one (DomElementMaker), and no text is checked and copied character by
// character again after the stream reader accepted it. A document with a DTD
// or an entity reference is left to the DOM's own parser, which keeps them.
class XmlDomReader {
public:
    // False, with document empty, when the DOM's parser would refuse it.
    static bool Read(const QByteArray& bytes, QDomDocument& document);
    static bool Read(const QString& text, QDomDocument& document);

private:
    enum class Outcome { Read, Refused, LeftToDom };
    // With warmedUp, the first comment read was put ahead of the document.
    static Outcome Build(QXmlStreamReader& reader, QDomDocument& document, bool warmedUp);
    static QDomNode MakeNode(const QXmlStreamReader& reader, QDomDocument& document);
    // The document built, or the DOM's own parse of it, or none.
    template <typename DomParse>
    static bool Finish(Outcome outcome, QDomDocument& document, DomParse domParse);
};
