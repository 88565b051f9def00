/*
 * Parses an XML document in one forward pass into elements that own their children, then answers
 * lookups by walking them. Both open calls drop the old tree first and share Read, which builds
 * the new one aside and installs it only once the whole document has parsed. Lookups hand out
 * plain pointers into the tree, so these end with the next open call or with the tree.
 */
#include "common/XmlTree.h"

#include <QFile>
#include <QXmlStreamReader>

std::optional<QString> CXmlElement::AttributeValue(const QString& name) const
{
    for (const Attribute& attribute : m_attributes) {
        if (attribute.first == name)
            return attribute.second;
    }
    return std::nullopt;
}

const CXmlElement* CXmlElement::FindChild(const QString& name) const
{
    for (const auto& child : m_children) {
        if (child->m_name == name)
            return child.get();
    }
    return nullptr;
}

std::vector<const CXmlElement*> CXmlElement::ChildrenNamed(const QString& name) const
{
    std::vector<const CXmlElement*> found;
    for (const auto& child : m_children) {
        if (child->m_name == name)
            found.push_back(child.get());
    }
    return found;
}

QString CXmlElement::Text() const
{
    // The common case, an element holding one piece of text, needs no copy.
    if (m_children.empty() && m_texts.size() == 1)
        return m_texts.front().text;
    QString text;
    AppendTextTo(text);
    return text;
}

void CXmlElement::AppendTextTo(QString& out) const
{
    auto piece = m_texts.cbegin();
    // One round more than there are children, for the text after the last one. In
    // <a>x<b>y</b>z</a> the pieces of a are x with 0 and z with 1: round 0 adds x, then y from b,
    // and round 1 adds z.
    for (size_t i = 0; i <= m_children.size(); ++i) {
        for (; piece != m_texts.cend() && piece->childrenBefore == i; ++piece)
            out += piece->text;
        if (i < m_children.size())
            m_children[i]->AppendTextTo(out);
    }
}

std::optional<QString> CXmlElement::Value(const QString& name) const
{
    // An attribute that is present but empty still wins over a child element of the same name.
    if (std::optional<QString> attribute = AttributeValue(name))
        return attribute;
    const CXmlElement* child = FindChild(name);
    if (!child)
        return std::nullopt;
    // A child without text gives an empty string, not nullopt, so callers can tell it from a
    // missing one.
    return child->Text();
}

void CXmlElement::AppendText(QString&& text)
{
    // Children are appended in reading order, so these counts never fall from piece to piece;
    // AppendTextTo relies on that to go through the pieces once.
    m_texts.push_back({m_children.size(), std::move(text)});
}

bool CXmlTree::Open(const QString& path)
{
    m_top.reset();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Bytes, so that the reader takes the encoding the document declares.
    QXmlStreamReader reader(file.readAll());
    return Read(reader);
}

bool CXmlTree::OpenString(const QString& text)
{
    m_top.reset();
    QXmlStreamReader reader(text);
    return Read(reader);
}

bool CXmlTree::Read(QXmlStreamReader& reader)
{
    // Names keep their prefix as written, and an undeclared prefix is no error.
    reader.setNamespaceProcessing(false);
    std::unique_ptr<CXmlElement> top;
    // The path from the document element to the one being read. The pointers own nothing and stay
    // valid when a child vector grows, since each element has its own allocation.
    std::vector<CXmlElement*> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto element = std::make_unique<CXmlElement>();
            element->m_name = reader.qualifiedName().toString();
            const QXmlStreamAttributes attributes = reader.attributes();
            element->m_attributes.reserve(size_t(attributes.size()));
            for (const QXmlStreamAttribute& attribute : attributes)
                element->m_attributes.emplace_back(attribute.qualifiedName().toString(), attribute.value().toString());
            // Taken before the move below empties element.
            CXmlElement* raw = element.get();
            if (open.empty())
                top = std::move(element);
            else
                open.back()->m_children.push_back(std::move(element));
            open.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.empty())
                open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // The DOM keeps no text node made of spacing alone.
            if (!open.empty() && (reader.isCDATA() || !reader.isWhitespace()))
                open.back()->AppendText(reader.text().toString());
            break;
        default:
            break;
        }
    }
    // An error also ends the loop, so a half-built tree can arrive here; it is discarded with top.
    if (reader.hasError() || !top)
        return false;
    m_top = std::move(top);
    return true;
}

const CXmlElement* CXmlTree::Root(const QString& rootName) const
{
    if (!m_top)
        return nullptr;
    if (m_top->Name() == rootName)
        return m_top.get();
    return m_top->FindChild(rootName);
}
