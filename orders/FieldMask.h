#pragma once

#include <QtGlobal>

// The field masks of the order document records: which fields a document
// actually gave, so that a "modify" changes only those.
namespace FieldMask {

inline bool Has(quint32 mask, quint32 bit)
{
    return (mask & bit) != 0;
}

inline void Set(quint32& mask, quint32 bit, bool on)
{
    if (on)
        mask |= bit;
    else
        mask &= ~bit;
}

} // namespace FieldMask
