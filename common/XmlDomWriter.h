#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

// Writes a document byte for byte as QDomDocument::save() with indent -1
// writes it (escapes, line ends after comments and processing instructions,
// the encoding its declaration names, attributes in the DOM's order), into
// one string encoded once instead of through a text stream piece by piece.
// One difference: no line end after a processing instruction that text
// follows, which the DOM adds to the text at every save.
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
