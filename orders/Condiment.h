#pragma once

#include "orders/BaseElement.h"

#include <QStringList>

#include <memory>

class CCondimentXml;

// The condiment of an item.
class CCondiment : public CBaseElement {
public:
    enum LineFlag : quint16 { PremodifierLine = 0x01 };

    CCondiment();

    void Reset();

    qint16 GetAction() const { return m_action; }
    void SetAction(qint16 action) { m_action = action; }

    const QStringList& GetPremodifiers() const { return m_premodifiers; }
    void SetPremodifiers(const QStringList& lines) { m_premodifiers = lines; }

    // A display line made from a premodifier text.
    bool IsPremodifierLine() const { return (m_lineFlags & PremodifierLine) != 0; }
    void SetPremodifierLine(bool on);

    // A condiment built from a document record (name, colour, action,
    // premodifiers); its line key is given by the list that takes it.
    static std::unique_ptr<CCondiment> FromXml(const CCondimentXml& record);
    // Fills a record that replays this condiment as an add.
    bool ToCondimentXml(CCondimentXml* record) const;

    bool CopyFrom(const CCondiment* other);
    bool IsSameAs(const CCondiment& other) const;
    bool SamePremodifiers(const CCondiment& other) const { return m_premodifiers == other.m_premodifiers; }

private:
    qint16 m_action = 0;
    QStringList m_premodifiers;
    quint16 m_lineFlags = 0;
};
