/*
 * Converts stored key texts from the loaded bump-bar maps to the edited ones. RemapStation moves
 * the document's cursor to an element and finds the keyboard type that applies there; RemapElement
 * then passes the texts stored in it through AssignmentText, which parses two codes, looks both up
 * and formats them again. The two map sets are held by reference, so they must outlive the object.
 */
#include "settingslib/BumpBarRemap.h"

#include "common/BaseSetting.h"
#include "common/VXSetting.h"
#include "common/XML.h"
#include "stations/VX7Keyboard.h"

namespace {

const QString kDefaultElement = QStringLiteral("Default");
const QString kKeyboardType = QStringLiteral("KeyLgd");

// Training, panels per screen, item bump, bump, exit, then the numbered
// bump-off keys; the park, parked-list, user-focus and sort keys stay.
const char* const kLeadingKeys[] = {"KeySwCd1", "KeySwCd2", "ChgFmtK1", "ChgFmtK2", "KeyDelItmFcs1",
                                    "KeyDelItmFcs2", "KeyDelFcs1", "KeyDelFcs2", "KExit0", "KExit1"};
const char* const kMiddleKeys[] = {"KeyFirst", "KeyLast", "KeyItmNxt1", "KeyItmNxt2", "KeyNext1", "KeyNext2",
                                   "KeyItmPrv1", "KeyItmPrv2", "KeyPrev1", "KeyPrev2", "KHelp0", "KHelp1",
                                   "CfmNo", "KeyPgDn", "KeyPgUP", "KeyPicNxt", "KeyPicPrv", "KeyRefh"};
const char* const kTrailingKeys[] = {"KeyRst1", "KeyRst2", "KStsDlg", "KeySum1", "KeySum2",
                                     "SumPgDn", "SumPgUp", "KeyTrsf", "CfmYes"};

template <std::size_t N>
void AppendAll(QStringList& list, const char* const (&names)[N])
{
    for (const char* name : names)
        list << QString::fromLatin1(name);
}

// The keyboard type stored at the cursor, or the fallback when none is.
int KeyboardTypeAt(const CXML& xml, int fallback)
{
    QString text;
    return xml.GetValue(kKeyboardType, text) ? CBaseSetting::ParseInt(text) : fallback;
}

} // namespace

const QStringList& BumpBarRemap::KeyNames()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const QStringList names = [] {
        QStringList list;
        AppendAll(list, kLeadingKeys);
        for (int i = 0; i < CVXSetting::kBumpOffKeyCount; ++i)
            list << QStringLiteral("FnshKey%1").arg(i);
        AppendAll(list, kMiddleKeys);
        for (int i = 0; i < CVXSetting::kOrderStatusKeyCount; ++i)
            list << QStringLiteral("ordstsk%1").arg(i);
        AppendAll(list, kTrailingKeys);
        return list;
    }();
    return names;
}

int BumpBarRemap::RemapCode(int code, int model) const
{
    // Zero is returned before the search, since a key position holding 0 in the loaded map would
    // otherwise match and give an unused code a key.
    if (code == 0)
        return 0;
    const auto& loaded = m_loaded[model];
    for (std::size_t key = 0; key < loaded.size(); ++key) {
        // The search reads only the loaded map, so swapped keys do not chain: with 65 and 66
        // exchanged between two keys, 65 becomes 66 and stays so. The first key wins when a code
        // occurs twice.
        if (loaded[key] == code)
            return m_edited[model][key];
    }
    return code;
}

QString BumpBarRemap::AssignmentText(const QString& text, int keyboardType) const
{
    const int model = CVX7Keyboard::BumpBarTypeOfKeyboard(keyboardType);
    int first = 0;
    int second = 0;
    // The model indexes both map sets in RemapCode, so a negative one must end here; the empty
    // result makes RemapElement leave the stored text alone.
    if (model < 0 || !CVX7Keyboard::ParseKeyAssignment(text, first, second))
        return QString();
    return CVX7Keyboard::FormatKeyAssignment(RemapCode(first, model), RemapCode(second, model));
}

void BumpBarRemap::RemapElement(CXML& xml, int keyboardType) const
{
    for (const QString& key : KeyNames()) {
        QString text;
        if (!xml.GetValue(key, text) || text.isEmpty())
            continue;
        const QString remapped = AssignmentText(text, keyboardType);
        if (!remapped.isEmpty())
            CBaseSetting::WriteText(xml, key, remapped);
    }
}

void BumpBarRemap::RemapStation(CXML& xml, int station) const
{
    xml.GoToRoot();
    const bool hasDefault = xml.EnterChild(kDefaultElement);
    // "Default" holds the values of both users in one place.
    const int defaultType = hasDefault ? KeyboardTypeAt(xml, 0) : 0;
    if (station == -1) {
        if (hasDefault)
            RemapElement(xml, defaultType);
        return;
    }
    // A user without a keyboard type of its own takes the one from "Default", or 0 when that
    // element is missing, which AssignmentText answers with an empty text.
    CVXSetting::VisitOwnUserElements(
        xml, station, [&](CXML& user) { RemapElement(user, KeyboardTypeAt(user, defaultType)); });
}
