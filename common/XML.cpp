#include "common/XML.h"

#include "common/Log.h"
#include "common/XmlDomReader.h"
#include "common/XmlDomWriter.h"

#include <QDomImplementation>
#include <QFile>
#include <QSaveFile>
#include <QStringConverter>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

// Elements or attributes with invalid names must be refused, not written
// into a file that no parser reads back.
void RefuseInvalidNames()
{
    static std::once_flag once;
    std::call_once(once, [] {
        QDomImplementation::setInvalidDataPolicy(QDomImplementation::ReturnNullNode);
    });
}

bool IsXmlChar(char16_t c)
{
    return c >= 0x20 ? (c != 0xFFFE && c != 0xFFFF) : (c == 0x09 || c == 0x0A || c == 0x0D);
}

// Drops the characters XML 1.0 cannot carry (control characters, stray
// surrogates), which would otherwise make the saved file unreadable.
QString XmlText(const QString& text)
{
    // Nearly every text is clean already: it is kept, not copied.
    const bool alreadyClean = std::all_of(text.begin(), text.end(), [](QChar c) {
        return !c.isSurrogate() && IsXmlChar(c.unicode());
    });
    if (alreadyClean)
        return text;
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            clean += c;
            clean += text.at(++i);
        } else if (!c.isSurrogate() && IsXmlChar(c.unicode())) {
            clean += c;
        }
    }
    return clean;
}

// A node's place as child positions from the document down, so that the
// same node can be found in a copy.
std::vector<int> PathOf(QDomNode node)
{
    std::vector<int> path;
    for (QDomNode parent = node.parentNode(); !parent.isNull(); node = parent, parent = node.parentNode()) {
        int index = 0;
        for (QDomNode before = node.previousSibling(); !before.isNull(); before = before.previousSibling())
            ++index;
        path.push_back(index);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

QDomElement ElementAt(const QDomNode& start, const std::vector<int>& path)
{
    QDomNode node = start;
    for (int index : path) {
        node = node.firstChild();
        for (int i = 0; i < index && !node.isNull(); ++i)
            node = node.nextSibling();
    }
    return node.toElement();
}

// How many elements keep an index of their children: a settings lookup
// moves between the root, "Default", a station and its user.
constexpr std::size_t kIndexedElements = 8;

// An index keeps the first element of each name: a later one of the same
// name leaves it as it is. A new entry starts null, which no indexed
// element is, so one lookup does.
template <typename Index>
void KeepFirst(Index& index, const QString& name, const QDomElement& element)
{
    QDomElement& first = index[typename Index::key_type{name}];
    if (first.isNull())
        first = element;
}

// The first sibling after node that is an element named name.
QDomElement NextNamed(const QDomNode& node, const QString& name)
{
    for (QDomNode n = node.nextSibling(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement() && n.nodeName() == name)
            return n.toElement();
    }
    return {};
}

// The same element in the copy; null stays null.
QDomElement Moved(const QDomElement& element, const QDomDocument& from, const QDomDocument& to)
{
    if (from == to || element.isNull() || element.ownerDocument() != from)
        return element;
    return ElementAt(to, PathOf(element));
}

// Most elements have no attributes: asked first, that spares a lookup in
// the element's table of them.
bool HasAttribute(const QDomElement& element, const QString& name)
{
    return element.hasAttributes() && element.hasAttribute(name);
}

} // namespace

CXML::CXML()
{
    RefuseInvalidNames();
}

CXML::~CXML()
{
    Close();
}

bool CXML::Open(const QString& path, const QString& rootName, bool create)
{
    QDomDocument parsed;
    QFile file(path);
    const bool loaded = file.open(QIODevice::ReadOnly) && XmlDomReader::Read(file.readAll(), parsed);
    return CheckRoot(loaded, parsed, rootName, create);
}

bool CXML::OpenString(const QString& text, const QString& rootName, bool create)
{
    QDomDocument parsed;
    const bool loaded = XmlDomReader::Read(text, parsed);
    return CheckRoot(loaded, parsed, rootName, create);
}

bool CXML::CreateNew(const QString& rootName)
{
    QDomDocument empty;
    return CheckRoot(false, empty, rootName, true);
}

// Parsing happens into a fresh document, so nothing here touches the open
// one unless the new document is accepted.
bool CXML::CheckRoot(bool loaded, QDomDocument& parsed, const QString& rootName, bool create)
{
    if (!loaded) {
        if (!create)
            return false;
        QDomDocument bare;
        const QDomElement root = bare.createElement(rootName);
        if (root.isNull())
            return false;
        bare.appendChild(root);
        Adopt(bare, root);
        return true;
    }
    const QDomElement top = parsed.documentElement();
    if (top.isNull())
        return false;
    if (top.tagName() == rootName) {
        Adopt(parsed, top);
        return true;
    }
    const QDomElement wrapped = FindChild(top, rootName);
    if (!wrapped.isNull()) {
        Adopt(parsed, wrapped);
        return true;
    }
    if (!create)
        return false;
    // A foreign document gives way to an empty root of the wanted name.
    const QDomElement root = parsed.createElement(rootName);
    if (root.isNull())
        return false;
    parsed.replaceChild(root, top);
    Adopt(parsed, root);
    return true;
}

void CXML::Adopt(const QDomDocument& document, const QDomElement& root)
{
    m_shared = false;
    ++m_generation;
    ForgetSharing();
    DropIndexes();
    m_document = document;
    m_root = root;
    m_cursor = root;
    // A position in the previous document means nothing in this one.
    m_savedCursor.clear();
    m_pending.clear();
    m_pendingDocument = QDomDocument();
}

void CXML::ShareFrom(const CXML& other)
{
    Adopt(other.m_document, other.m_root);
    m_shared = true;
    if (!other.m_readers)
        other.m_readers = std::make_shared<const bool>(true);
    m_readers = other.m_readers;
    // The other's indexes are of the same elements; the root's is made
    // there once for every borrower.
    if (!other.m_root.isNull())
        other.IndexOf(other.m_root);
    m_indexes = other.m_indexes;
    m_lastIndex = other.m_lastIndex;
    m_nextReplaced = other.m_nextReplaced;
    // Elements the other created are not this one's.
    for (ChildIndex& index : m_indexes)
        index.created.clear();
}

bool CXML::TakeFrom(CXML& other)
{
    if (&other == this || !other.m_pending.empty() || !other.ReadsAlone())
        return false;
    const QDomDocument document = other.m_document;
    const QDomElement root = other.m_root;
    std::vector<ChildIndex> indexes = std::move(other.m_indexes);
    const std::size_t lastIndex = other.m_lastIndex;
    const std::size_t nextReplaced = other.m_nextReplaced;
    other.Close();
    Adopt(document, root);
    // The same elements: the indexes hold.
    m_indexes = std::move(indexes);
    m_lastIndex = lastIndex;
    m_nextReplaced = nextReplaced;
    return true;
}

void CXML::ForgetSharing()
{
    m_readers.reset();
}

bool CXML::ReadsAlone() const
{
    if (m_readers.use_count() > 1)
        return false;
    // The others dropped their marks after their last read, on any thread:
    // those reads come before whatever this object changes next.
    std::atomic_thread_fence(std::memory_order_acquire);
    return true;
}

CXML::ChildIndex& CXML::IndexOf(const QDomElement& parent) const
{
    // Most lookups ask the element asked last, or, as a load goes to and
    // fro between a section and "Default", the one before; the others are
    // few enough to compare in turn.
    if (m_lastIndex < m_indexes.size() && m_indexes[m_lastIndex].parent == parent)
        return m_indexes[m_lastIndex];
    if (m_previousIndex < m_indexes.size() && m_indexes[m_previousIndex].parent == parent) {
        std::swap(m_lastIndex, m_previousIndex);
        return m_indexes[m_lastIndex];
    }
    m_previousIndex = m_lastIndex;
    for (std::size_t i = 0; i < m_indexes.size(); ++i) {
        if (m_indexes[i].parent == parent) {
            m_lastIndex = i;
            return m_indexes[i];
        }
    }
    return AddIndex(parent);
}

CXML::ChildIndex& CXML::AddIndex(const QDomElement& parent) const
{
    ChildIndex index{parent, {}, {}};
    // Sized once: a section holds hundreds of values, and a table grown
    // step by step would be copied at each step.
    qsizetype children = 0;
    for (QDomNode n = parent.firstChild(); !n.isNull(); n = n.nextSibling())
        ++children;
    index.first.reserve(children);
    for (QDomNode n = parent.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement())
            KeepFirst(index.first, n.nodeName(), n.toElement());
    }
    for (const Pending& pending : m_pending) {
        if (pending.anchor == parent)
            KeepFirst(index.created, pending.element.tagName(), pending.element);
    }
    if (m_indexes.size() < kIndexedElements) {
        m_lastIndex = m_indexes.size();
        m_indexes.push_back(std::move(index));
    } else {
        // Replaced in turn: a rebuilt index costs one walk of the children.
        m_lastIndex = m_nextReplaced;
        m_nextReplaced = (m_nextReplaced + 1) % kIndexedElements;
        m_indexes[m_lastIndex] = std::move(index);
    }
    return m_indexes[m_lastIndex];
}

void CXML::DropIndexes() const
{
    m_indexes.clear();
    m_lastIndex = 0;
    m_previousIndex = 0;
    m_nextReplaced = 0;
}

void CXML::Appended(const QDomElement& parent, const QDomElement& child)
{
    // Appended last, it is the first of its name only when it is the only one.
    KeepFirst(IndexOf(parent).first, child.nodeName(), child);
}

QDomElement CXML::Child(const QString& name) const
{
    if (m_cursor.isNull())
        return {};
    const ChildIndex& index = IndexOf(m_cursor);
    const QDomElement child = index.first.value(NameKey{name});
    // Created elements come after every element the document had.
    return child.isNull() && !m_pending.empty() ? index.created.value(NameKey{name}) : child;
}

bool CXML::IsPending(const QDomElement& element) const
{
    return !m_pending.empty() && !element.isNull() && element.ownerDocument() == m_pendingDocument;
}

QDomElement CXML::PendingChild(const QDomElement& anchor, const QString& name, size_t from) const
{
    for (size_t i = from; i < m_pending.size(); ++i) {
        if (m_pending[i].anchor == anchor && m_pending[i].element.tagName() == name)
            return m_pending[i].element;
    }
    return {};
}

QDomElement CXML::Placed(const QDomElement& element, const std::vector<QDomElement>& placed) const
{
    if (!IsPending(element))
        return element;
    QDomNode top = element;
    while (!top.parentNode().isNull())
        top = top.parentNode();
    for (size_t i = 0; i < m_pending.size(); ++i) {
        if (m_pending[i].element == top)
            return ElementAt(placed[i], PathOf(element));
    }
    return {};
}

void CXML::Detach()
{
    if (!m_shared)
        return;
    // A document nobody else reads any more (its lender and the other
    // borrowers are gone) is changed where it is, not copied.
    const bool alone = ReadsAlone();
    m_shared = false;
    ++m_generation;
    ForgetSharing();
    QDomDocument target = alone ? m_document : m_document.cloneNode(true).toDocument();
    // The copy's elements are others, and created elements move into the
    // document: no index of the shared one holds.
    if (!alone || !m_pending.empty())
        DropIndexes();
    // Appended in the order created, each after what its parent had, as
    // creating them in the document would have put them.
    std::vector<QDomElement> placed;
    for (const Pending& pending : m_pending) {
        QDomElement anchor = Moved(pending.anchor, m_document, target);
        placed.push_back(anchor.appendChild(target.importNode(pending.element, true)).toElement());
    }
    m_root = Moved(m_root, m_document, target);
    m_cursor = Moved(Placed(m_cursor, placed), m_document, target);
    m_savedCursor = Moved(Placed(m_savedCursor, placed), m_document, target);
    m_document = target;
    m_pending.clear();
    m_pendingDocument = QDomDocument();
}

bool CXML::Close()
{
    m_shared = false;
    ++m_generation;
    ForgetSharing();
    m_pending.clear();
    m_pendingDocument = QDomDocument();
    DropIndexes();
    m_document = QDomDocument();
    m_root.clear();
    m_cursor.clear();
    m_savedCursor.clear();
    return true;
}

bool CXML::Save(const QString& path)
{
    // The file gets the elements created so far, as an unshared document has them.
    if (!m_pending.empty())
        Detach();
    DeclareWritableEncoding();
    QByteArray bytes;
    if (!XmlDomWriter::Write(m_document, bytes)) {
        QTextStream stream(&bytes, QIODevice::WriteOnly);
        m_document.save(stream, -1);
    }
    QSaveFile file(path);
    // Flushed before the commit: a commit does not tell that the last
    // buffered bytes could not be written.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
                         && file.commit();
    if (!written)
        theLog.WriteError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    Close();
    return written;
}

// A declaration naming an encoding Qt cannot write leaves the file in UTF-8
// under that name, and the next read decodes it as something else: such a
// file is declared as the UTF-8 it is, in the form a read gives back.
void CXML::DeclareWritableEncoding()
{
    QDomProcessingInstruction declaration = m_document.firstChild().toProcessingInstruction();
    if (declaration.isNull() || declaration.target() != QLatin1String("xml"))
        return;
    static const QRegularExpression kEncoding(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch match = kEncoding.match(declaration.data());
    if (!match.hasMatch() || QStringConverter::encodingForName(match.captured(1).toLatin1().constData()))
        return;
    Detach();
    m_document.firstChild().toProcessingInstruction().setData(QStringLiteral("version='1.0' encoding='UTF-8'"));
}

bool CXML::GoToRoot()
{
    m_cursor = m_root;
    return true;
}

bool CXML::GoToParent()
{
    if (m_cursor.isNull() || m_cursor == m_root)
        return false;
    const QDomNode parent = m_cursor.parentNode();
    if (parent.isNull() && IsPending(m_cursor)) {
        for (const Pending& pending : m_pending) {
            if (pending.element == m_cursor) {
                m_cursor = pending.anchor;
                break;
            }
        }
        return true;
    }
    if (!parent.isElement())
        return false;
    m_cursor = parent.toElement();
    return true;
}

bool CXML::EnterChild(const QString& name)
{
    const QDomElement child = Child(name);
    if (child.isNull())
        return false;
    m_cursor = child;
    return true;
}

bool CXML::NextElement(const QString& name)
{
    if (m_cursor.isNull())
        return false;
    if (m_cursor.tagName() != name)
        return EnterChild(name);
    const QDomElement sibling = NextNamed(m_cursor, name);
    if (!sibling.isNull()) {
        m_cursor = sibling;
        return true;
    }
    // Then the elements created under the same parent, in the order created.
    QDomElement parent = m_cursor.parentNode().toElement();
    size_t from = 0;
    if (IsPending(m_cursor) && parent.isNull()) {
        while (from < m_pending.size() && m_pending[from].element != m_cursor)
            ++from;
        if (from == m_pending.size())
            return false;
        parent = m_pending[from++].anchor;
    } else if (IsPending(m_cursor)) {
        return false;
    }
    const QDomElement next = m_pending.empty() ? QDomElement() : PendingChild(parent, name, from);
    if (next.isNull())
        return false;
    m_cursor = next;
    return true;
}

void CXML::SaveCursor()
{
    m_savedCursor = m_cursor;
}

void CXML::RestoreCursor()
{
    if (m_savedCursor.isNull())
        return;
    m_cursor = m_savedCursor;
    m_savedCursor.clear();
}

bool CXML::GetValue(const QString& name, QString& value) const
{
    if (m_cursor.isNull())
        return false;
    if (HasAttribute(m_cursor, name)) {
        value = m_cursor.attribute(name);
        return true;
    }
    const QDomElement child = Child(name);
    if (child.isNull())
        return false;
    // A value element holds one text, which is shared, not copied; text()
    // would build a new string for it.
    const QDomNode only = child.firstChild();
    if (only.isNull())
        value = QStringLiteral("");
    else if (only.isCharacterData() && only.nextSibling().isNull() && !only.isComment())
        value = only.toCharacterData().data();
    else
        value = child.text();
    return true;
}

bool CXML::GetChildAttribute(const QString& childName, const QString& attribute, QString& value) const
{
    const QDomElement child = Child(childName);
    if (child.isNull() || !HasAttribute(child, attribute))
        return false;
    value = child.attribute(attribute);
    return true;
}

bool CXML::CursorHasAttribute(const QString& name) const
{
    return !m_cursor.isNull() && HasAttribute(m_cursor, name);
}

bool CXML::SetAttribute(const QString& name, const QString& value)
{
    if (m_cursor.isNull())
        return false;
    Detach();
    if (m_document.createAttribute(name).isNull())
        return false;
    m_cursor.setAttribute(name, XmlText(value));
    return true;
}

bool CXML::RemoveAttribute(const QString& name)
{
    if (!CursorHasAttribute(name))
        return false;
    Detach();
    m_cursor.removeAttribute(name);
    return true;
}

bool CXML::CreateChild(const QString& name, bool enter)
{
    // Readers of a shared document enter sections they create; only a real
    // change copies it.
    if (m_shared && !m_cursor.isNull()) {
        QDomElement element = m_pendingDocument.createElement(name);
        if (element.isNull())
            return false;
        if (IsPending(m_cursor)) {
            m_cursor.appendChild(element);
            Appended(m_cursor, element);
        } else {
            m_pending.push_back({m_cursor, element});
            // Rebuilt, the index has it already; kept, it gets it here.
            KeepFirst(IndexOf(m_cursor).created, name, element);
        }
        if (enter)
            m_cursor = element;
        return true;
    }
    Detach();
    const QDomElement element = MakeElement(name);
    if (element.isNull())
        return false;
    if (!m_cursor.isNull()) {
        m_cursor.appendChild(element);
        Appended(m_cursor, element);
    } else {
        // A new document element: no element indexed so far is in the tree.
        DropIndexes();
        ++m_generation;
        const QDomElement top = m_document.documentElement();
        if (top.isNull())
            m_document.appendChild(element);
        else
            m_document.replaceChild(element, top);
        m_root = element;
    }
    if (enter)
        m_cursor = element;
    return true;
}

bool CXML::AddTextChild(const QString& name, const QString& text)
{
    if (m_cursor.isNull())
        return false;
    Detach();
    QDomElement element = MakeElement(name);
    if (element.isNull())
        return false;
    element.appendChild(MakeText(text));
    m_cursor.appendChild(element);
    Appended(m_cursor, element);
    return true;
}

bool CXML::SetChildText(const QString& name, const QString& text)
{
    QDomElement child = Child(name);
    if (child.isNull())
        return false;
    // Writing the text it has changes nothing, and would copy a shared
    // document for nothing.
    const QDomNode current = GetTextChild(child);
    if (!current.isNull() && current.nodeValue() == XmlText(text))
        return true;
    // A copy has its own elements; only the child's text changes, so no
    // index changes with it.
    if (m_shared) {
        Detach();
        child = Child(name);
    }
    const QDomNode old = GetTextChild(child);
    if (old.isNull())
        child.appendChild(MakeText(text));
    else
        child.replaceChild(MakeText(text), old);
    return true;
}

bool CXML::RemoveChild(const QString& name)
{
    if (Child(name).isNull())
        return false;
    Detach();
    const QDomElement child = Child(name);
    const QDomElement next = NextNamed(child, name);
    m_cursor.removeChild(child);
    NameIndex& first = IndexOf(m_cursor).first;
    if (next.isNull())
        first.remove(NameKey{name});
    else
        first.insert(NameKey{name}, next);
    return true;
}

QDomText CXML::MakeText(const QString& text)
{
    // The text is clean already: checked again character by character, it
    // would be copied for nothing.
    QDomText node = m_document.createTextNode(QString());
    node.setData(XmlText(text));
    return node;
}

QDomElement CXML::MakeElement(const QString& name)
{
    // A settings save creates hundreds of elements of a few hundred names.
    if (m_elementsGeneration != m_generation) {
        m_elements.Forget();
        m_elementsGeneration = m_generation;
    }
    return m_elements.Make(m_document, name);
}

QDomElement CXML::FindChild(const QDomNode& node, const QString& name)
{
    if (!node.isElement())
        return {};
    for (QDomNode n = node.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement() && n.nodeName() == name)
            return n.toElement();
    }
    return {};
}

int CXML::GetNodeType(const QDomNode& node)
{
    if (node.isNull())
        return 0;
    switch (node.nodeType()) {
    case QDomNode::TextNode:
        return 3;
    case QDomNode::CDATASectionNode:
        return 4;
    case QDomNode::ProcessingInstructionNode:
        return 7;
    default:
        return 1;
    }
}

QDomNode CXML::GetTextChild(const QDomNode& node)
{
    const QDomNode first = node.firstChild();
    return GetNodeType(first) == 3 ? first : QDomNode();
}

void CXML::SetCursor(const QDomElement& element)
{
    m_cursor = element;
}

QDomElement CXML::GetCursor() const
{
    return m_cursor;
}
