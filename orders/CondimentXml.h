#pragma once

#include "orders/DocumentValue.h"
#include "orders/FieldMask.h"

#include <QString>
#include <QStringList>

// One condiment of an item as an order document gives it.
class CCondimentXml {
public:
    // TransType codes of a condiment.
    enum Action { Add = 1, Delete = 2, Modify = 3 };

    // CondimentFieldMask bits.
    enum Field : quint32 { ColorField = 0x01, ActionField = 0x02, NameField = 0x04 };

    void Reset() { *this = CCondimentXml(); }

    // Reading the document's values; each sets its field and mask bit.
    void ReadAction(const DocValue& value);
    void ReadColor(const DocValue& background, const DocValue& foreground);
    void ReadTransType(const DocValue& value);
    void ReadName(const DocValue& value);
    void ReadPreModifiers(const DocValueList& entries);

    bool HasColor() const { return FieldMask::Has(CondimentFieldMask, ColorField); }
    bool HasAction() const { return FieldMask::Has(CondimentFieldMask, ActionField); }
    bool HasName() const { return FieldMask::Has(CondimentFieldMask, NameField); }

    void SetHasColor(bool on) { FieldMask::Set(CondimentFieldMask, ColorField, on); }
    void SetHasAction(bool on) { FieldMask::Set(CondimentFieldMask, ActionField, on); }
    void SetHasName(bool on) { FieldMask::Set(CondimentFieldMask, NameField, on); }

    QString ID;
    QString Name;
    int TransType = -1;
    int Color = 0;
    int Action = -1;
    QString ItemID;
    QString OrderID;
    QStringList PreModifiers;
    int Station = -1;
    quint32 CondimentFieldMask = 0;
};
