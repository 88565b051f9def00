/*
 * Reads and writes the values of one station, keeping the station's element free of what "Default"
 * already says when the caller asks for the comparison. Reads go from the own element to "Default"
 * to the caller's text; writes look at "Default" first and then either remove the own value or
 * store it. Both share the document's single cursor, which Visit moves, so an element must be
 * visited directly before its values are touched. With station -1, station and user values are
 * those of "Default" itself.
 */
#include "common/VXSettingSections.h"

#include "common/TextHelpers.h"
#include "common/VXSetting.h"
#include "common/XML.h"

VXSettingSections::VXSettingSections(CXML& xml, int station) : m_xml(xml), m_station(station) {}

template <typename Enter>
bool VXSettingSections::Visit(Section& section, Enter enter)
{
    // A changed generation means that the remembered element belongs to a document no longer in
    // use, so it is entered anew. A failed attempt is likewise repeated only then.
    if (!section.tried || section.generation != m_xml.Generation()) {
        section.tried = true;
        section.entered = enter();
        // A failure clears the element, so that no node of an earlier document is held on to.
        section.element = section.entered ? m_xml.GetCursor() : QDomElement();
        // Read after enter() has run, so a generation that changes while entering does not cause
        // another entry at the next value.
        section.generation = m_xml.Generation();
    }
    if (section.entered)
        m_xml.SetCursor(section.element);
    return section.entered;
}

bool VXSettingSections::VisitDefault()
{
    return Visit(m_defaultSection, [this] { return CVXSetting::EnterDefaultElement(m_xml); });
}

bool VXSettingSections::VisitStation()
{
    return Visit(m_stationSection, [this] { return CVXSetting::EnterStationElement(m_xml, m_station); });
}

bool VXSettingSections::VisitUser(SettingUserIndex user)
{
    return Visit(m_userSections[SlotOf(user)],
                 [this, user] { return CVXSetting::EnterUserElement(m_xml, m_station, user); });
}

QString VXSettingSections::DefaultText(const QString& key)
{
    return VisitDefault() ? CVXSetting::ReadText(m_xml, key, QString()) : QString();
}

// The number is left untouched when false is returned, so a caller can tell a missing default from
// one that is 0.
bool VXSettingSections::DefaultInt(const QString& key, int& value)
{
    const QString text = DefaultText(key);
    if (text.isEmpty())
        return false;
    value = CVXSetting::ParseInt(text);
    return true;
}

// Works on the element under the cursor, so the owner must have been visited just before.
void VXSettingSections::RemoveValue(const QString& key)
{
    m_xml.RemoveAttribute(key);
    m_xml.RemoveChild(key);
}

QString VXSettingSections::StationText(const QString& key, const QString& defaultText)
{
    if (m_station != -1 && VisitStation()) {
        const QString own = CVXSetting::ReadText(m_xml, key, QString());
        if (!own.isEmpty())
            return own;
    }
    const QString fallback = DefaultText(key);
    return fallback.isEmpty() ? defaultText : fallback;
}

QString VXSettingSections::UserText(SettingUserIndex user, const QString& key, const QString& defaultText,
                                    bool fallBack)
{
    QString text;
    if (m_station != -1 && VisitUser(user)) {
        // A value present in the user's element, even empty, ends the
        // lookup: "Default" is consulted only when it is absent.
        if (m_xml.GetValue(key, text))
            return text.isEmpty() ? defaultText : text;
        text = DefaultText(key);
        return text.isEmpty() ? defaultText : text;
    }
    // Reached when there is no station or the user's element could not be entered. Station 3
    // without fallBack ends here with defaultText, while station -1 goes on to "Default" whatever
    // fallBack says.
    if (m_station != -1 && !fallBack)
        return defaultText;
    if (!VisitDefault() || !m_xml.GetValue(key, text) || text.isEmpty())
        return defaultText;
    return text;
}

QString VXSettingSections::SystemText(const QString& key, const QString& defaultText)
{
    return Visit(m_systemSection, [this] { return CVXSetting::EnterSystemElement(&m_xml); })
               ? CVXSetting::ReadText(m_xml, key, defaultText)
               : defaultText;
}

bool VXSettingSections::PutStationText(const QString& key, const QString& text, bool compare)
{
    // With "8888" in "Default", putting "8888" removes the station's value and putting "9000"
    // stores it. DefaultText has left the cursor on "Default", so without VisitStation the removal
    // would hit the default itself.
    if (compare && m_station != -1 && DefaultText(key) == text) {
        if (VisitStation())
            RemoveValue(key);
        return true;
    }
    const bool entered = m_station == -1 ? VisitDefault() : VisitStation();
    return entered && CVXSetting::WriteText(m_xml, key, text);
}

bool VXSettingSections::PutStationInt(const QString& key, int value, bool compare)
{
    int fallback = 0;
    // Compares as numbers, so a default written differently but parsed to the same number still
    // matches. If "Default" has no value, DefaultInt is false and the initial 0 is not mistaken
    // for one: putting 0 is then stored.
    if (compare && m_station != -1 && DefaultInt(key, fallback) && fallback == value) {
        if (VisitStation())
            RemoveValue(key);
        return true;
    }
    return PutStationText(key, IntToText(value), compare);
}

bool VXSettingSections::PutUserText(SettingUserIndex user, const QString& key, const QString& text, bool compare)
{
    if (compare && m_station != -1 && DefaultText(key) == text) {
        if (VisitUser(user))
            RemoveValue(key);
        return true;
    }
    // With station -1 both users write to the one "Default" element, and nothing is compared
    // because it would be compared with itself.
    const bool entered = m_station == -1 ? VisitDefault() : VisitUser(user);
    return entered && CVXSetting::WriteText(m_xml, key, text);
}

bool VXSettingSections::PutUserInt(SettingUserIndex user, const QString& key, int value, bool compare)
{
    int fallback = 0;
    // The user's number follows the same rule as the station's: equal to the default removes it
    // from this user's element only, anything else goes on to PutUserText.
    if (compare && m_station != -1 && DefaultInt(key, fallback) && fallback == value) {
        if (VisitUser(user))
            RemoveValue(key);
        return true;
    }
    return PutUserText(user, key, IntToText(value), compare);
}

bool VXSettingSections::PutSystemText(const QString& key, const QString& text)
{
    return Visit(m_systemSection, [this] { return CVXSetting::EnterSystemElement(&m_xml); })
           && CVXSetting::WriteText(m_xml, key, text);
}
