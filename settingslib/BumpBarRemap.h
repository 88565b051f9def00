#pragma once

#include "common/GlobalFunction.h"

#include <QString>
#include <QStringList>

class CXML;

// Keeps stored key assignments on the same physical bump-bar keys when the
// maps change: a code found at a key of the user's model in the maps as
// they were loaded becomes the code of that key in the edited maps.
class BumpBarRemap {
public:
    using Maps = CGlobalFunction::BumpBarMaps;

    BumpBarRemap(const Maps& loaded, const Maps& edited) : m_loaded(loaded), m_edited(edited) {}

    // Empty for the PC keyboard (type 0) or an empty text; otherwise always
    // two codes of three digits. A code the loaded map lacks is kept.
    QString AssignmentText(const QString& text, int keyboardType) const;

    // The texts stored in "Default" itself (station -1) or in the station's
    // own "UserA" and "UserB" elements of the open document, each with its
    // user's keyboard type. Texts a station inherits from "Default" are left
    // to the re-map of "Default", so none is converted twice. Nothing is
    // created in the document.
    void RemapStation(CXML& xml, int station) const;

    // The settings keys whose texts are re-mapped, in re-map order.
    static const QStringList& KeyNames();

private:
    int RemapCode(int code, int model) const;
    // The texts of the cursor's element.
    void RemapElement(CXML& xml, int keyboardType) const;

    const Maps& m_loaded;
    const Maps& m_edited;
};
