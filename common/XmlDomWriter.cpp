#include "common/XmlDomWriter.h"

#include <QRegularExpression>
#include <QStringEncoder>

#include <algorithm>
#include <vector>

namespace {

enum Escape : unsigned {
    Plain = 0,
    Quotes = 1,
    // Attribute values: line ends and tabs as references, so that a read
    // does not turn them into spaces.
    Spacing = 2,
    CarriageReturns = 4,
};

// What a character of a text is written as; null when it stays itself.
QLatin1String Replacement(const QString& text, qsizetype i, unsigned escape)
{
    switch (text.at(i).unicode()) {
    case '<':
        return QLatin1String("&lt;");
    case '&':
        return QLatin1String("&amp;");
    case '"':
        return (escape & Quotes) ? QLatin1String("&quot;") : QLatin1String();
    // Only "]]>" must not appear in a text.
    case '>':
        return i >= 2 && text.at(i - 1) == u']' && text.at(i - 2) == u']' ? QLatin1String("&gt;") : QLatin1String();
    case '\t':
        return (escape & Spacing) ? QLatin1String("&#x9;") : QLatin1String();
    case '\n':
        return (escape & Spacing) ? QLatin1String("&#xa;") : QLatin1String();
    case '\r':
        return (escape & (Spacing | CarriageReturns)) ? QLatin1String("&#xd;") : QLatin1String();
    default:
        return QLatin1String();
    }
}

// Runs of characters that stay themselves are appended whole.
void AppendEscaped(QString& out, const QString& text, unsigned escape)
{
    qsizetype plain = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QLatin1String replacement = Replacement(text, i, escape);
        if (replacement.isNull())
            continue;
        out += QStringView(text).sliced(plain, i - plain);
        out += replacement;
        plain = i + 1;
    }
    out += QStringView(text).sliced(plain);
}

// The DOM's save ends the line after a comment or a processing instruction,
// but not before text: read back, the line end would join the text, one
// more at every save. (The DOM itself adds it before text after a
// processing instruction; this writer does not.)
void EndLineUnlessTextFollows(const QDomNode& node, QString& out)
{
    const QDomNode next = node.nextSibling();
    if (!next.isText() && !next.isCDATASection())
        out += QLatin1Char('\n');
}

// The encoding the declaration names, as the DOM's save picks it: UTF-8
// when there is none or Qt cannot write it.
QStringConverter::Encoding EncodingOf(const QDomDocument& document)
{
    const QDomProcessingInstruction declaration = document.firstChild().toProcessingInstruction();
    if (declaration.isNull() || declaration.target() != QLatin1String("xml"))
        return QStringConverter::Utf8;
    static const QRegularExpression kEncoding(QStringLiteral("encoding\\s*=\\s*((\"([^\"]*)\")|('([^']*)'))"));
    const QRegularExpressionMatch match = kEncoding.match(declaration.data());
    QString name = match.captured(3);
    if (name.isEmpty())
        name = match.captured(5);
    if (name.isEmpty())
        return QStringConverter::Utf8;
    return QStringConverter::encodingForName(name.toUtf8().constData()).value_or(QStringConverter::Utf8);
}

} // namespace

bool XmlDomWriter::Write(const QDomDocument& document, QByteArray& bytes)
{
    if (!document.doctype().name().isEmpty())
        return false;
    // Sized as the document written last on this thread: a program writes
    // the same kinds of documents again and again.
    thread_local qsizetype lastSize = 0;
    QString out;
    out.reserve(lastSize);
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!WriteNode(node, out))
            return false;
    }
    lastSize = out.size();
    QStringEncoder encoder(EncodingOf(document));
    bytes = encoder.encode(out);
    return true;
}

bool XmlDomWriter::WriteNode(const QDomNode& node, QString& out)
{
    switch (node.nodeType()) {
    case QDomNode::ElementNode:
        return WriteElement(node.toElement(), out);
    case QDomNode::TextNode:
        // Quotes are left as they are in an element's text.
        AppendEscaped(out, node.nodeValue(), CarriageReturns | (node.parentNode().isElement() ? Plain : Quotes));
        return true;
    case QDomNode::CDATASectionNode:
        out += QLatin1String("<![CDATA[");
        out += node.nodeValue();
        out += QLatin1String("]]>");
        return true;
    case QDomNode::CommentNode: {
        const QString text = node.nodeValue();
        if (text.endsWith(QLatin1Char('-')))
            return false;
        out += QLatin1String("<!--");
        out += text;
        out += QLatin1String("-->");
        EndLineUnlessTextFollows(node, out);
        return true;
    }
    case QDomNode::ProcessingInstructionNode: {
        const QDomProcessingInstruction instruction = node.toProcessingInstruction();
        out += QLatin1String("<?");
        out += instruction.target();
        out += QLatin1Char(' ');
        out += instruction.data();
        out += QLatin1String("?>");
        EndLineUnlessTextFollows(node, out);
        return true;
    }
    default:
        return false;
    }
}

bool XmlDomWriter::WriteElement(const QDomElement& element, QString& out)
{
    if (!element.namespaceURI().isNull())
        return false;
    const QString name = element.tagName();
    out += QLatin1Char('<');
    out += name;
    // In name order: the DOM keeps attributes in a hash whose order follows
    // the order they were added in, so its own save could reorder them from
    // one save of the same file to the next.
    const QDomNamedNodeMap attributes = element.attributes();
    std::vector<QDomAttr> sorted;
    sorted.reserve(size_t(attributes.count()));
    for (int i = 0; i < attributes.count(); ++i) {
        sorted.push_back(attributes.item(i).toAttr());
        if (!sorted.back().namespaceURI().isNull())
            return false;
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const QDomAttr& a, const QDomAttr& b) { return a.name() < b.name(); });
    for (const QDomAttr& attribute : sorted) {
        out += QLatin1Char(' ');
        out += attribute.name();
        out += QLatin1String("=\"");
        AppendEscaped(out, attribute.value(), Quotes | Spacing);
        out += QLatin1Char('"');
    }
    if (!element.hasChildNodes()) {
        out += QLatin1String("/>");
        return true;
    }
    out += QLatin1Char('>');
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!WriteNode(child, out))
            return false;
    }
    out += QLatin1String("</");
    out += name;
    out += QLatin1Char('>');
    return true;
}
