#pragma once

#include "orders/ElementID.h"
#include "orders/KDSString.h"

#include <QtGlobal>

class CBaseElements;

// State bits of an element (low byte of the flag word; the marked column).
enum ElementState : quint8 {
    StateRemoved = 0x01,
    StateDone = 0x02,
    StateBumped = 0x04,
    StateDoneUnbumped = 0x08,
};

// Kinds of an element (high byte of the flag word).
enum ElementKind : quint8 {
    KindNone = 0,
    KindCondiment = 1,
    KindItem = 2,
};

// What items and condiments share: the line key, the state and kind, and a
// name with its colour attribute.
class CBaseElement {
public:
    CBaseElement() = default;
    virtual ~CBaseElement() = default;

    void Reset();

    quint16 GetFlags() const { return m_flags; }
    quint8 GetState() const { return quint8(m_flags & 0xFF); }
    quint8 GetKind() const { return quint8(m_flags >> 8); }
    // Takes a stored state byte; the kind stays.
    void SetState(quint8 state) { m_flags = quint16((m_flags & 0xFF00) | state); }

    bool IsRemoved() const { return HasState(StateRemoved); }
    void SetRemoved(bool on) { SetStateBit(StateRemoved, on); }
    bool IsDone() const { return HasState(StateDone); }
    virtual void SetDone(bool on) { SetStateBit(StateDone, on); }
    bool IsBumped() const { return HasState(StateBumped); }
    void SetBumped(bool on) { SetStateBit(StateBumped, on); }

    QString GetName() const { return m_name.Text; }
    void SetName(const QString& name) { m_name.SetText(name); }
    int GetAttr() const { return m_name.Value; }
    void SetAttr(int attr) { m_name.Value = attr; }

    void SetElementID(const QString& text);
    // The whole ID text.
    QString GetID() const { return m_id.GetText(); }
    const CElementID& GetElementID() const { return m_id; }

protected:
    bool HasState(quint8 bit) const { return (m_flags & bit) != 0; }
    void SetStateBit(quint8 bit, bool on)
    {
        m_flags = on ? quint16(m_flags | bit) : quint16(m_flags & ~quint16(bit));
    }
    void SetKind(quint8 kind) { m_flags = quint16((m_flags & 0x00FF) | (quint16(kind) << 8)); }
    // Flag word, ID, name and colour attribute: what every element copy takes.
    void CopyElementFrom(const CBaseElement& other)
    {
        m_flags = other.m_flags;
        SetElementID(other.m_id.GetText());
        m_name = other.m_name;
    }
    // For a change in place; the list holding the element looks it up anew.
    CElementID& ElementID()
    {
        IdChanged();
        return m_id;
    }

private:
    friend class CBaseElements;
    void IdChanged();

    // The list that holds the element and keeps a lookup by its ID; a copy
    // of an element is in no list.
    struct ListLink {
        CBaseElements* list = nullptr;
        ListLink() = default;
        ListLink(const ListLink&) {}
        ListLink& operator=(const ListLink&) { return *this; }
    };

    ListLink m_list;
    CElementID m_id;
    quint16 m_flags = 0;
    CKDSString m_name;
};
