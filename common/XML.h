#pragma once

#include "common/DomElementMaker.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

// One XML document with a cursor: the current element that every read and
// write works on, plus one saved position. Values are read from an attribute
// of the cursor first, else from the text of its child element of that name.
// Names compare exactly. An object belongs to one thread; it is meant to be
// built per file or message and dropped after use.
class CXML {
public:
    CXML();
    ~CXML();
    CXML(const CXML&) = delete;
    CXML& operator=(const CXML&) = delete;

    // Opens a document whose root is rootName: the document element itself,
    // or else its first child element of that name. With create, a missing,
    // malformed or foreign document becomes an empty rootName element. A
    // failed open leaves the current document, root and cursor as they were.
    bool Open(const QString& path, const QString& rootName, bool create = false);
    bool OpenString(const QString& text, const QString& rootName, bool create = false);
    // A document of one empty rootName element; root and cursor on it.
    bool CreateNew(const QString& rootName);
    // Reads the other's document without copying it, cursor on its root.
    // The first change made through this object copies the document, so the
    // other never sees it; the other must not change it meanwhile.
    void ShareFrom(const CXML& other);
    // Takes the other's document, root and indexes as its own, without a
    // copy, when no other object reads it; the other is left closed. False,
    // with nothing changed, while another object shares it or it has
    // elements created in a shared document. Elements taken from a borrower
    // with GetCursor() must not outlive it: they would see the change.
    bool TakeFrom(CXML& other);
    // Drops the document; root, cursor and saved cursor become null.
    bool Close();
    // Writes the whole document (replacing the file at once), then closes.
    // Returns false, with an "Error:" log line, when the file was not written.
    bool Save(const QString& path);

    bool GoToRoot();
    // Moves to the parent element; false at the root or with no cursor.
    bool GoToParent();
    // Moves to the first child element of that name; false (cursor kept) if none.
    bool EnterChild(const QString& name);
    // On an element named name: moves to the next sibling of that name.
    // Elsewhere: enters the first child of that name. False at the end.
    bool NextElement(const QString& name);
    void SaveCursor();
    // Returns to the saved position and forgets it; nothing when none is saved.
    void RestoreCursor();

    // Attribute name of the cursor, else the text of its child element name.
    bool GetValue(const QString& name, QString& value) const;
    bool GetChildAttribute(const QString& childName, const QString& attribute, QString& value) const;

    bool CursorHasAttribute(const QString& name) const;
    bool SetAttribute(const QString& name, const QString& value);
    bool RemoveAttribute(const QString& name);
    // Appends an empty element under the cursor; on an empty document it
    // becomes the document element and the root.
    bool CreateChild(const QString& name, bool enter);
    bool AddTextChild(const QString& name, const QString& text);
    // Replaces the text of the cursor's first child element name.
    bool SetChildText(const QString& name, const QString& text);
    bool RemoveChild(const QString& name);

    static QDomElement FindChild(const QDomNode& node, const QString& name);
    // 0 null, 3 text, 4 CDATA, 7 processing instruction, 1 anything else.
    static int GetNodeType(const QDomNode& node);
    // The node's first child when that is a text node, else null.
    static QDomNode GetTextChild(const QDomNode& node);

    // Changes whenever elements handed out before may no longer be this
    // document's: another document, a copy or a new root.
    std::uint64_t Generation() const { return m_generation; }

    void SetCursor(const QDomElement& element);
    // For reading: change the document only through the members above.
    QDomElement GetCursor() const;

private:
    bool CheckRoot(bool loaded, QDomDocument& parsed, const QString& rootName, bool create);
    void Adopt(const QDomDocument& document, const QDomElement& root);
    QDomText MakeText(const QString& text);
    // A new element of the document; null for a name XML does not allow.
    QDomElement MakeElement(const QString& name);
    // Gives a shared document a copy of its own before it is changed.
    void Detach();
    void DeclareWritableEncoding();
    // An element name as a key of the indexes below. Hashed with the
    // standard library's string hash: a settings load looks thousands of
    // names up, and profiles of it showed Qt's string hash several times
    // dearer per lookup.
    struct NameKey {
        QString name;
        bool operator==(const NameKey& other) const { return name == other.name; }
        friend size_t qHash(const NameKey& key, size_t seed) noexcept
        {
            // Not utf16(): that copies a literal's text to end it with a zero.
            const std::u16string_view text(reinterpret_cast<const char16_t*>(key.name.constData()),
                                           size_t(key.name.size()));
            return std::hash<std::u16string_view>{}(text) ^ seed;
        }
    };
    using NameIndex = QHash<NameKey, QDomElement>;
    // The first child element of each name of one element, and the first of
    // each name created under it while the document is shared (pending).
    struct ChildIndex {
        QDomElement parent;
        NameIndex first;
        NameIndex created;
    };
    // The cursor's first child element of that name, from an index of the
    // cursor's children: a settings file holds hundreds of sections at the
    // root and hundreds of values in a section, each looked up by name.
    QDomElement Child(const QString& name) const;
    // The index of the element's children, built when it has none.
    ChildIndex& IndexOf(const QDomElement& parent) const;
    // Builds the index of an element none is kept for; when all places are
    // taken, the kept ones are replaced in turn.
    ChildIndex& AddIndex(const QDomElement& parent) const;
    void DropIndexes() const;
    // Keeps the parent's index right after a child was appended to it.
    void Appended(const QDomElement& parent, const QDomElement& child);
    bool IsPending(const QDomElement& element) const;
    // The first element created under anchor, after the one at from, with
    // that name; null when none.
    QDomElement PendingChild(const QDomElement& anchor, const QString& name, size_t from = 0) const;
    // The element a created one became in the document's copy.
    QDomElement Placed(const QDomElement& element, const std::vector<QDomElement>& placed) const;

    // Drops the marks of sharing: the document is another one, or a copy.
    void ForgetSharing();
    // Whether only this object reads its document.
    bool ReadsAlone() const;

    QDomDocument m_document;
    QDomElement m_root;
    QDomElement m_cursor;
    QDomElement m_savedCursor;
    bool m_shared = false;
    std::uint64_t m_generation = 0;
    // Makes new elements of the document, and the generation it made them in.
    DomElementMaker m_elements;
    std::uint64_t m_elementsGeneration = 0;
    // One mark per shared document, held by every object that reads it (the
    // lender and each borrower) and dropped when it stops: its count says
    // whether anyone else reads the document.
    mutable std::shared_ptr<const bool> m_readers;
    // Elements created in a shared document before any other change: kept
    // aside with the shared element they were appended to, so that a reader
    // entering a missing section does not copy the whole document. The copy
    // made at the first real change puts them in place.
    struct Pending {
        QDomElement anchor;
        QDomElement element;
    };
    QDomDocument m_pendingDocument;
    std::vector<Pending> m_pending;
    // The indexes of the elements looked up last. The members that change
    // the document keep them right; they are dropped with the document they
    // belong to (another one, or a copy).
    mutable std::vector<ChildIndex> m_indexes;
    mutable std::size_t m_lastIndex = 0;
    // A hint only: whatever it names is compared before use.
    mutable std::size_t m_previousIndex = 0;
    mutable std::size_t m_nextReplaced = 0;
};
