#pragma once

#include "common/SettingUserIndex.h"

#include <QDomElement>
#include <QString>

class CXML;

// A whole load's lookups of one station's values, with the answers of
// CVXSetting::GetStationText, GetUserText (falling back) and ReadSystemText,
// but with the station's, the user's, "Default"'s and "System"'s element
// each entered once instead of at every value: a load asks for hundreds.
// Each element is entered (and so created, where missing) when a lookup
// first needs it, as those functions would, so the document ends up the
// same. Meant for reading: the document must not be changed meanwhile.
class VXSettingLookup {
public:
    VXSettingLookup(CXML& xml, int station);

    QString StationText(const QString& key, const QString& defaultText);
    QString UserText(SettingUserIndex user, const QString& key, const QString& defaultText);
    QString SystemText(const QString& key, const QString& defaultText);

private:
    // An element entered once: where, and whether it could be entered.
    struct Section {
        bool tried = false;
        bool entered = false;
        QDomElement element;
    };
    // Puts the cursor on the section, entering it the first time; false
    // when it cannot be entered.
    template <typename Enter>
    bool Visit(Section& section, Enter enter);
    QString DefaultText(const QString& key);

    CXML& m_xml;
    int m_station;
    Section m_stationSection;
    Section m_userSections[2];
    Section m_defaultSection;
    Section m_systemSection;
};
