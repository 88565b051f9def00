#pragma once

#include "orders/BaseElement.h"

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

    Elements m_elements;

private:
    int m_counter = 0;
};
