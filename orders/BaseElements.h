#pragma once

#include "orders/BaseElement.h"

#include <QHash>
#include <QStringView>

#include <memory>
#include <vector>

// The owning list under item and condiment lists. Its add counter numbers
// the elements that arrive without a POS ID, so it counts every Add, removed
// elements included, and is only reset with the whole list.
class CBaseElements {
public:
    using Elements = std::vector<std::unique_ptr<CBaseElement>>;

    CBaseElements() = default;
    virtual ~CBaseElements() = default;
    CBaseElements(const CBaseElements&) = delete;
    CBaseElements& operator=(const CBaseElements&) = delete;

    int GetCount() const { return int(m_elements.size()); }
    CBaseElement* GetAt(int index) const;
    bool RemoveAt(int index);
    void DeleteAll();
    // Hands every element to the caller and leaves the list empty.
    Elements Detach();
    CBaseElement* FindByElementID(const QString& text) const;

    int GetCounter() const { return m_counter; }
    void SetCounter(int counter) { m_counter = counter; }
    QString GetCounterText() const { return QString::number(m_counter); }

protected:
    // Typed lists add through their own Add so that every element is of
    // their kind.
    int Add(std::unique_ptr<CBaseElement> element);
    int InsertAt(int index, std::unique_ptr<CBaseElement> element);
    bool IsIndex(int index) const { return index >= 0 && index < GetCount(); }

    // The part of an element's ID that FindIndexByKey looks for.
    virtual QStringView KeyOf(const CBaseElement& element) const = 0;
    // The first element whose key is key, or -1. A long list keeps a table
    // of the first index of each key, so an order's items are found in time
    // that does not grow with the order; the table is made again at the
    // first look after the list or an element's ID changed.
    int FindIndexByKey(QStringView key) const;
    // After the elements changed other than through the calls above.
    void ForgetLookup();

    Elements m_elements;

private:
    friend class CBaseElement;
    void Link(CBaseElement& element) { element.m_list.list = this; }
    // Keeps the first index of each key.
    void Remember(QStringView key, int index) const;

    int m_counter = 0;
    // Held under the lock of the order list, as the elements are.
    mutable QHash<QString, int> m_lookup;
    mutable bool m_lookupValid = false;
};
