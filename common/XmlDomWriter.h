#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

// Writes a document as QDomDocument::save() with indent -1 writes it
// (escapes, line ends after comments and processing instructions, the
// encoding its declaration names), into one string encoded once instead of
// through a text stream piece by piece. Two differences, each of which made
// a file change from one save to the next: attributes in name order, not
// the DOM's hash order, and no line end after a processing instruction that
// text follows, which the DOM adds to the text at every save.
// Documents with a document type, entity references or namespaces are left
// to the DOM's own writer.
class XmlDomWriter {
public:
    // False, with bytes untouched, for a document left to the DOM.
    static bool Write(const QDomDocument& document, QByteArray& bytes);

private:
    static bool WriteNode(const QDomNode& node, QString& out);
    static bool WriteElement(const QDomElement& element, QString& out);
};
