// Navigation, lookups and writers of CVXSetting: the fallback from a station
// to "Default" and the rule that a station keeps only what differs from it.
#include "common/VXSetting.h"

#include "common/VXSettingSections.h"
#include "common/XML.h"

#include <vector>

namespace {

const QString kDefaultElement = QStringLiteral("Default");
const QString kSystemElement = QStringLiteral("System");
const QString kUserA = QStringLiteral("UserA");
const QString kUserB = QStringLiteral("UserB");

} // namespace

// Names for 0 to kMaxStation come from the list built at the first call; another number gets its
// name made on the spot, so -1 gives "VX-1".
QString CVXSetting::GetStationElementName(int station)
{
    // Asked for at every lookup of a station's value: the names are made once.
    static const std::vector<QString> names = [] {
        std::vector<QString> made;
        for (int i = 0; i <= kMaxStation; ++i)
            made.push_back(QStringLiteral("VX%1").arg(i));
        return made;
    }();
    // The list holds kMaxStation + 1 names, so both ends of the range must be checked before the
    // number may serve as an index.
    if (station >= 0 && station <= kMaxStation)
        return names[std::size_t(station)];
    return QStringLiteral("VX%1").arg(station);
}

bool CVXSetting::EnterDefaultElement(CXML& xml)
{
    return EnterSection(&xml, kDefaultElement);
}

bool CVXSetting::EnterSystemElement(CXML* xml)
{
    return EnterSection(xml, kSystemElement);
}

bool CVXSetting::EnterStationElement(CXML& xml, int station)
{
    return EnterSection(&xml, GetStationElementName(station));
}

bool CVXSetting::EnterUserElement(CXML& xml, int station, SettingUserIndex user)
{
    // The station's element must be entered first, because the user's element is looked for, or
    // created, as a child of wherever the cursor stands. Slot 0 is "UserA", the other slot
    // "UserB".
    return EnterStationElement(xml, station) && EnterOrCreateChild(xml, Slot(user) == 0 ? kUserA : kUserB);
}

QString CVXSetting::ReadDefaultText(CXML& xml, const QString& key)
{
    // An empty result stands for both an absent and an empty value, and also for a "Default" that
    // cannot be entered.
    return EnterDefaultElement(xml) ? ReadText(xml, key, QString()) : QString();
}

QString CVXSetting::ReadSystemText(CXML* xml, const QString& key, const QString& defaultText)
{
    // A null document gives defaultText at once. The station passed is -1 because "System" belongs
    // to no station.
    return xml ? VXSettingSections(*xml, -1).SystemText(key, defaultText) : defaultText;
}

QString CVXSetting::GetStationText(CXML& xml, int station, const QString& key, const QString& defaultText)
{
    // The sections object lives for this one call, so the elements are entered afresh each time.
    // For many values in a row, keep one VXSettingSections instead.
    return VXSettingSections(xml, station).StationText(key, defaultText);
}

int CVXSetting::GetStationInt(CXML& xml, int station, const QString& key, int defaultValue)
{
    // The empty default text marks "found nowhere", so that defaultValue can step in. A text of
    // blanks alone is trimmed to empty and counts as not found too.
    const QString text = GetStationText(xml, station, key, QString()).trimmed();
    return text.isEmpty() ? defaultValue : ParseInt(text);
}

QString CVXSetting::GetUserText(CXML& xml, int station, SettingUserIndex user, const QString& key,
                                const QString& defaultText, bool fallBack)
{
    return VXSettingSections(xml, station).UserText(user, key, defaultText, fallBack);
}

int CVXSetting::GetUserInt(CXML& xml, int station, SettingUserIndex user, const QString& key, int defaultValue)
{
    // Falling back is fixed to true here: a user whose element cannot be entered gets the number
    // from "Default" before defaultValue is considered.
    const QString text = GetUserText(xml, station, user, key, QString(), true);
    return text.isEmpty() ? defaultValue : ParseInt(text);
}

bool CVXSetting::PutStationText(CXML& xml, int station, const QString& key, const QString& text, bool compare)
{
    return VXSettingSections(xml, station).PutStationText(key, text, compare);
}

bool CVXSetting::PutStationInt(CXML& xml, int station, const QString& key, int value, bool compare)
{
    return VXSettingSections(xml, station).PutStationInt(key, value, compare);
}

bool CVXSetting::PutUserText(CXML& xml, int station, SettingUserIndex user, const QString& key, const QString& text,
                             bool compare)
{
    return VXSettingSections(xml, station).PutUserText(user, key, text, compare);
}

bool CVXSetting::PutUserInt(CXML& xml, int station, SettingUserIndex user, const QString& key, int value, bool compare)
{
    return VXSettingSections(xml, station).PutUserInt(user, key, value, compare);
}

bool CVXSetting::PutSystemText(CXML& xml, const QString& key, const QString& text)
{
    // Nothing is compared with "Default" here, and -1 only fills the station parameter.
    return VXSettingSections(xml, -1).PutSystemText(key, text);
}

bool CVXSetting::DropUserB(CXML& xml, int station)
{
    // Entering the station moves the cursor to the parent of "UserB", which RemoveChild needs. The
    // result is false when the station cannot be entered, and otherwise what RemoveChild reports.
    return EnterStationElement(xml, station) && xml.RemoveChild(kUserB);
}

void CVXSetting::VisitOwnUserElements(CXML& xml, int station, const std::function<void(CXML&)>& visit)
{
    // The station is sought among the root's children, wherever the cursor was before. Plain
    // EnterChild is used all through, so this walk creates no element, and a missing station means
    // that visit is not called.
    xml.GoToRoot();
    if (!xml.EnterChild(GetStationElementName(station)))
        return;
    for (const QString& user : {kUserA, kUserB}) {
        if (!xml.EnterChild(user))
            continue;
        // The callback must leave the cursor on the user's element: the step to the parent
        // afterwards has to end on the station, or "UserB" would be sought in the wrong place.
        visit(xml);
        xml.GoToParent();
    }
}
