#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QXmlStreamReader;

// One element of a document read whole for looking up values: its name,
// attributes in document order, child elements and text. Names compare
// exactly. Built only by CXmlTree; never changed after reading.
class CXmlElement {
public:
    using Attribute = std::pair<QString, QString>;

    const QString& Name() const { return m_name; }
    const std::vector<Attribute>& Attributes() const { return m_attributes; }
    const std::vector<std::unique_ptr<CXmlElement>>& Children() const { return m_children; }

    std::optional<QString> AttributeValue(const QString& name) const;
    // The first child element of that name, or null.
    const CXmlElement* FindChild(const QString& name) const;
    // The child elements of that name in document order.
    std::vector<const CXmlElement*> ChildrenNamed(const QString& name) const;
    // Every text and CDATA section below the element, in document order.
    QString Text() const;
    // As the XML cursor looks a value up: attribute name, else the text of
    // the first child element name.
    std::optional<QString> Value(const QString& name) const;

private:
    friend class CXmlTree;
    // Text pieces keep the number of child elements before them, so Text()
    // interleaves them with the children's text as the document had it.
    struct TextPiece {
        size_t childrenBefore = 0;
        QString text;
    };
    void AppendText(QString&& text);
    void AppendTextTo(QString& out) const;

    QString m_name;
    std::vector<Attribute> m_attributes;
    std::vector<std::unique_ptr<CXmlElement>> m_children;
    std::vector<TextPiece> m_texts;
};

// A document read with a streaming reader into a small element tree; the
// read-only counterpart of CXML for documents that are only looked up (order
// documents), at a fraction of the DOM's cost. The root rule is CXML's: the
// document element itself when it has the wanted name, else its first child
// element of that name. Spacing-only text is dropped as the DOM drops it.
class CXmlTree {
public:
    CXmlTree() = default;
    CXmlTree(const CXmlTree&) = delete;
    CXmlTree& operator=(const CXmlTree&) = delete;

    // False for an unreadable or malformed document; the tree is then empty.
    bool Open(const QString& path);
    bool OpenString(const QString& text);

    // The element rootName as the root rule finds it, or null.
    const CXmlElement* Root(const QString& rootName) const;

private:
    bool Read(QXmlStreamReader& reader);

    std::unique_ptr<CXmlElement> m_top;
};
