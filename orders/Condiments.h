#pragma once

#include "orders/BaseElements.h"
#include "orders/Condiment.h"
#include "orders/CondimentXml.h"

// The condiment list of one item.
class CCondiments : public CBaseElements {
public:
    CCondiment* GetAt(int index) const { return static_cast<CCondiment*>(CBaseElements::GetAt(index)); }

    int Add(std::unique_ptr<CCondiment> condiment) { return CBaseElements::Add(std::move(condiment)); }
    int InsertAt(int index, std::unique_ptr<CCondiment> condiment)
    {
        return CBaseElements::InsertAt(index, std::move(condiment));
    }

    // Gives the condiment its line key (the item's key with the condiment
    // number: the POS ID, or the add counter when the POS gave none) and adds
    // it. Returns its index.
    int AddNumbered(const QString& itemElementID, const QString& posID,
                    std::unique_ptr<CCondiment> condiment);
    // The same, inserted before index without advancing the counter; at or
    // past the end it is added.
    bool InsertNumbered(int index, const QString& itemElementID, const QString& posID,
                        std::unique_ptr<CCondiment> condiment);

    // The same for a condiment of a document record.
    int AddFromXml(const QString& itemElementID, const CCondimentXml& record)
    {
        return AddNumbered(itemElementID, record.ID, CCondiment::FromXml(record));
    }
    bool InsertFromXml(int index, const QString& itemElementID, const CCondimentXml& record)
    {
        return InsertNumbered(index, itemElementID, record.ID, CCondiment::FromXml(record));
    }

    int FindIndexByCondimentNo(const QString& number) const;
    bool CopyFrom(const CCondiments& other);
    bool IsSameAs(const CCondiments& other) const;
    void PurgeRemoved();

protected:
    // Condiments are looked up by their number.
    QStringView KeyOf(const CBaseElement& element) const override
    {
        return element.GetElementID().CondimentNoView();
    }
};
