#pragma once

#include "common/SettingUserIndex.h"

#include <QDomElement>
#include <QString>

#include <cstdint>

class CXML;

// The lookups and writes of one station's values behind CVXSetting's
// GetStationText, GetUserText, ReadSystemText and the Put...Text and
// Put...Int writers, for one value or a whole load's or save's: the
// station's, each user's, "Default"'s and "System"'s element is entered
// once for all of them instead of at every value, and a load or save asks
// for hundreds. Each element is entered (and so created, where missing) when a
// value first needs it, as those functions would, so the document ends up
// the same; one is entered again after the document was copied or
// replaced. Meanwhile only values may be removed, never these elements.
class VXSettingSections {
public:
    VXSettingSections(CXML& xml, int station);

    QString StationText(const QString& key, const QString& defaultText);
    // Without fallBack, a user whose element cannot be entered gets the
    // default text, not "Default"'s value.
    QString UserText(SettingUserIndex user, const QString& key, const QString& defaultText, bool fallBack);
    QString SystemText(const QString& key, const QString& defaultText);

    // With compare, a station's value equal to "Default"'s is removed.
    bool PutStationText(const QString& key, const QString& text, bool compare);
    bool PutStationInt(const QString& key, int value, bool compare);
    bool PutUserText(SettingUserIndex user, const QString& key, const QString& text, bool compare);
    bool PutUserInt(SettingUserIndex user, const QString& key, int value, bool compare);
    bool PutSystemText(const QString& key, const QString& text);

private:
    // An element entered once: where, whether it could be entered, and the
    // document it was entered in.
    struct Section {
        bool tried = false;
        bool entered = false;
        std::uint64_t generation = 0;
        QDomElement element;
    };
    // Puts the cursor on the section, entering it the first time; false
    // when it cannot be entered.
    template <typename Enter>
    bool Visit(Section& section, Enter enter);
    bool VisitDefault();
    bool VisitStation();
    bool VisitUser(SettingUserIndex user);
    QString DefaultText(const QString& key);
    // True, with the value it had, when "Default" holds a number for key.
    bool DefaultInt(const QString& key, int& value);
    // Removes a value in either form, so that "Default"'s shows through.
    void RemoveValue(const QString& key);

    CXML& m_xml;
    int m_station;
    Section m_stationSection;
    Section m_userSections[2];
    Section m_defaultSection;
    Section m_systemSection;
};
