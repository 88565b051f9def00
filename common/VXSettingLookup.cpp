/*
 * Reads the values of one station from an open document, trying the station's or user's own
 * element first, then "Default", then the caller's default text. The public lookups all go through
 * Visit, which puts the document's one cursor on the wanted element before a value is read there.
 * A lookup therefore need not care where the cursor was, but it does leave it moved. With station
 * -1 the own elements are passed over.
 */
#include "common/VXSettingLookup.h"

#include "common/VXSetting.h"
#include "common/XML.h"

VXSettingLookup::VXSettingLookup(CXML& xml, int station) : m_xml(xml), m_station(station) {}

template <typename Enter>
bool VXSettingLookup::Visit(Section& section, Enter enter)
{
    // The attempt is noted before its outcome is known, so an element that could not be entered is
    // not tried again at later values.
    if (!section.tried) {
        section.tried = true;
        section.entered = enter();
        // A QDomElement refers to the node in the document and does not copy it, so the stored
        // element leads back to the same place.
        if (section.entered)
            section.element = m_xml.GetCursor();
    }
    if (section.entered)
        m_xml.SetCursor(section.element);
    return section.entered;
}

QString VXSettingLookup::DefaultText(const QString& key)
{
    return Visit(m_defaultSection, [this] { return CVXSetting::EnterDefaultElement(m_xml); })
               ? CVXSetting::ReadText(m_xml, key, QString())
               : QString();
}

QString VXSettingLookup::StationText(const QString& key, const QString& defaultText)
{
    if (m_station != -1
        && Visit(m_stationSection, [this] { return CVXSetting::EnterStationElement(m_xml, m_station); })) {
        // An empty own value counts as missing here and lets "Default" answer, unlike in UserText.
        const QString own = CVXSetting::ReadText(m_xml, key, QString());
        if (!own.isEmpty())
            return own;
    }
    const QString fallback = DefaultText(key);
    return fallback.isEmpty() ? defaultText : fallback;
}

QString VXSettingLookup::UserText(SettingUserIndex user, const QString& key, const QString& defaultText)
{
    QString text;
    Section& own = m_userSections[SlotOf(user)];
    if (m_station != -1
        && Visit(own, [this, user] { return CVXSetting::EnterUserElement(m_xml, m_station, user); })) {
        // A value present in the user's element, even empty, ends the
        // lookup: "Default" is consulted only when it is absent.
        if (m_xml.GetValue(key, text))
            return text.isEmpty() ? defaultText : text;
        text = DefaultText(key);
        return text.isEmpty() ? defaultText : text;
    }
    if (!Visit(m_defaultSection, [this] { return CVXSetting::EnterDefaultElement(m_xml); })
        || !m_xml.GetValue(key, text) || text.isEmpty())
        return defaultText;
    return text;
}

QString VXSettingLookup::SystemText(const QString& key, const QString& defaultText)
{
    return Visit(m_systemSection, [this] { return CVXSetting::EnterSystemElement(&m_xml); })
               ? CVXSetting::ReadText(m_xml, key, defaultText)
               : defaultText;
}
