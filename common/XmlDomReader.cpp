#include "common/XmlDomReader.h"

#include "common/DomElementMaker.h"

#include <QXmlStreamReader>

namespace {

// The declaration as the DOM keeps it: a processing instruction "xml".
QString Declaration(const QXmlStreamReader& reader)
{
    QString value = QStringLiteral("version='");
    value += reader.documentVersion();
    value += QLatin1Char('\'');
    if (!reader.documentEncoding().isEmpty()) {
        value += QStringLiteral(" encoding='");
        value += reader.documentEncoding();
        value += QLatin1Char('\'');
    }
    if (reader.isStandaloneDocument())
        value += QStringLiteral(" standalone='yes'");
    return value;
}

// Text made of spacing alone is dropped, as the DOM drops it; a CDATA
// section is kept whatever it holds.
bool KeepsText(const QXmlStreamReader& reader)
{
    return !reader.isWhitespace() && (reader.isCDATA() || !reader.text().trimmed().isEmpty());
}

// Qt 6.4's stream reader gives its text buffer back and takes a new one after
// every token while the buffer has its first size, 256 characters: about a
// thousand allocations for a settings file. A longer comment read first grows
// it once. It goes where the document may have a comment and nothing else
// changes: ahead of a document that opens with its root element (no BOM, no
// declaration, no DTD), or right after the declaration of a UTF-8 one.
const QByteArray& WarmUpComment()
{
    static const QByteArray comment = "<!--" + QByteArray(300, ' ') + "-->";
    return comment;
}

bool OpensWithElement(const QByteArray& bytes)
{
    if (bytes.size() < 2 || bytes[0] != '<')
        return false;
    const char c = bytes[1];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

// Where the warm-up comment goes; -1 for nowhere. The reader itself says
// where the declaration ends.
qsizetype WarmUpAt(const QByteArray& bytes)
{
    if (OpensWithElement(bytes))
        return 0;
    if (!bytes.startsWith("<?xml"))
        return -1;
    QXmlStreamReader declaration(bytes);
    if (declaration.readNext() != QXmlStreamReader::StartDocument || declaration.documentVersion().isEmpty())
        return -1;
    const QStringView encoding = declaration.documentEncoding();
    if (!encoding.isEmpty() && encoding.compare(u"UTF-8", Qt::CaseInsensitive) != 0)
        return -1;
    const qint64 end = declaration.characterOffset();
    if (end <= 0 || end > bytes.size() || !QByteArrayView(bytes).first(end).endsWith("?>"))
        return -1;
    return qsizetype(end);
}

// The bytes with the warm-up comment in, or null when it has no place.
QByteArray WarmedUp(const QByteArray& bytes)
{
    const qsizetype at = WarmUpAt(bytes);
    if (at < 0)
        return {};
    QByteArray warmed;
    warmed.reserve(bytes.size() + WarmUpComment().size());
    warmed.append(QByteArrayView(bytes).first(at)).append(WarmUpComment()).append(QByteArrayView(bytes).sliced(at));
    return warmed;
}

} // namespace

template <typename DomParse>
bool XmlDomReader::Finish(Outcome outcome, QDomDocument& document, DomParse domParse)
{
    if (outcome == Outcome::Read)
        return true;
    document = QDomDocument();
    return outcome == Outcome::LeftToDom && domParse();
}

bool XmlDomReader::Read(const QByteArray& bytes, QDomDocument& document)
{
    document = QDomDocument();
    const QByteArray warmed = WarmedUp(bytes);
    const bool warmedUp = !warmed.isNull();
    QXmlStreamReader reader(warmedUp ? warmed : bytes);
    return Finish(Build(reader, document, warmedUp), document, [&] { return document.setContent(bytes); });
}

bool XmlDomReader::Read(const QString& text, QDomDocument& document)
{
    document = QDomDocument();
    QXmlStreamReader reader(text);
    return Finish(Build(reader, document, false), document, [&] { return document.setContent(text); });
}

// The node of a text, a CDATA section, a comment or a processing
// instruction the reader is on; null when the document refuses it.
QDomNode XmlDomReader::MakeNode(const QXmlStreamReader& reader, QDomDocument& document)
{
    switch (reader.tokenType()) {
    case QXmlStreamReader::Characters:
        if (!reader.isCDATA()) {
            // The stream reader accepted every character: made empty and
            // then set, the text is not checked and copied again.
            QDomText text = document.createTextNode(QString());
            text.setData(reader.text().toString());
            return text;
        }
        return document.createCDATASection(reader.text().toString());
    case QXmlStreamReader::Comment:
        return document.createComment(reader.text().toString());
    case QXmlStreamReader::ProcessingInstruction:
        return document.createProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                    reader.processingInstructionData().toString());
    default:
        return {};
    }
}

// The DOM parser's steps for the documents it reads without a DTD.
XmlDomReader::Outcome XmlDomReader::Build(QXmlStreamReader& reader, QDomDocument& document, bool warmedUp)
{
    reader.setNamespaceProcessing(false);
    DomElementMaker elements;
    // The element read into; none at the document's own level.
    QDomNode node;
    // Whatever the document refuses to make is left to the DOM's parser.
    const auto append = [&](const QDomNode& child) {
        if (child.isNull())
            return false;
        return !(node.isNull() ? document.appendChild(child) : node.appendChild(child)).isNull();
    };
    int depth = 0;
    for (reader.readNext(); !reader.atEnd() && !reader.hasError(); reader.readNext()) {
        switch (reader.tokenType()) {
        case QXmlStreamReader::StartDocument:
            if (!reader.documentVersion().isEmpty()
                && !append(document.createProcessingInstruction(QStringLiteral("xml"), Declaration(reader))))
                return Outcome::LeftToDom;
            break;
        case QXmlStreamReader::StartElement: {
            QDomElement element = elements.Make(document, reader.qualifiedName().toString());
            if (!append(element))
                return Outcome::LeftToDom;
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute& attribute : attributes)
                element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            node = element;
            ++depth;
            break;
        }
        case QXmlStreamReader::EndElement:
            if (depth == 0)
                return Outcome::LeftToDom;
            --depth;
            node = depth == 0 ? QDomNode() : node.parentNode();
            break;
        case QXmlStreamReader::Characters:
            if (KeepsText(reader) && (depth == 0 || !append(MakeNode(reader, document))))
                return Outcome::LeftToDom;
            break;
        case QXmlStreamReader::Comment:
            // The warm-up comment is not the document's.
            if (warmedUp) {
                warmedUp = false;
                break;
            }
            [[fallthrough]];
        case QXmlStreamReader::ProcessingInstruction:
            if (!append(MakeNode(reader, document)))
                return Outcome::LeftToDom;
            break;
        // A DTD, an entity reference the reader left unresolved.
        default:
            return Outcome::LeftToDom;
        }
    }
    if (reader.hasError())
        return Outcome::Refused;
    return depth == 0 ? Outcome::Read : Outcome::LeftToDom;
}
