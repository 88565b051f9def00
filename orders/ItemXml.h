#pragma once

#include "orders/CondimentXml.h"
#include "orders/DocumentValue.h"
#include "orders/FieldMask.h"

#include <QString>
#include <QStringList>

#include <vector>

// One item of an order as an order document gives it, with the values the
// station manager fills in while routing it.
class CItemXml {
public:
    // TransType codes of an item.
    enum Action { Add = 1, Void = 2, Modify = 3 };

    // ItemFieldMask bits.
    enum Field : quint32 {
        ColorField = 0x01,
        QuantityField = 0x02,
        NameField = 0x04,
        CategoryField = 0x08,
        PreModifierField = 0x10,
    };

    // Also drops the condiment copies.
    void Reset() { *this = CItemXml(); }

    // Copies what a voided item must carry to the stations; premodifiers,
    // mask and station stay behind.
    void AddCondiment(const CCondimentXml& condiment);
    void DeleteCondiments() { Condiments.clear(); }

    // Reading the document's values; each sets its field and mask bit.
    void ReadColor(const DocValue& background, const DocValue& foreground);
    void ReadQuantity(const DocValue& value);
    void ReadPreModifiers(const DocValueList& entries);
    void ReadTransType(const DocValue& value);
    void ReadName(const DocValue& value);
    void ReadCategory(const DocValue& value);
    // "primary:secondary", or a lone primary station.
    void ReadKDSStation(const DocValue& value);

    bool HasColor() const { return FieldMask::Has(ItemFieldMask, ColorField); }
    bool HasQuantity() const { return FieldMask::Has(ItemFieldMask, QuantityField); }
    bool HasName() const { return FieldMask::Has(ItemFieldMask, NameField); }
    bool HasCategory() const { return FieldMask::Has(ItemFieldMask, CategoryField); }
    bool HasPreModifier() const { return FieldMask::Has(ItemFieldMask, PreModifierField); }

    void SetHasColor(bool on) { FieldMask::Set(ItemFieldMask, ColorField, on); }
    void SetHasQuantity(bool on) { FieldMask::Set(ItemFieldMask, QuantityField, on); }
    void SetHasName(bool on) { FieldMask::Set(ItemFieldMask, NameField, on); }
    void SetHasCategory(bool on) { FieldMask::Set(ItemFieldMask, CategoryField, on); }
    void SetHasPreModifier(bool on) { FieldMask::Set(ItemFieldMask, PreModifierField, on); }

    QString Name;
    int Color = 0;
    int Quantity = 0;
    float PrepTime = 0.0f;
    float Factor = 0.0f;
    float CategoryDelay = -1.0f;
    int DelayFromCategory = 0;
    int PrimaryStation = -1;
    int SecondaryStation = -1;
    QString ID;
    int TransType = -1;
    QString Category;
    QString OrderID;
    std::vector<CCondimentXml> Condiments;
    QStringList PreModifiers;
    // The user views keep the items showing method here before adding the item.
    int ShowingMethod = 0;
    quint32 ItemFieldMask = 0;
};
