// The settings that all stations share, outside the station elements: the
// ticket printer definitions, the order status names and the bump-bar maps.
#include "common/VXSetting.h"

#include "common/LanguageManager.h"
#include "common/Log.h"
#include "common/TextHelpers.h"
#include "common/XML.h"

namespace {

const QString kRootName = QStringLiteral("Setting");
const QString kTicketPrinters = QStringLiteral("TicketPrn");
const QString kWidth = QStringLiteral("width");
const QString kStatusNames = QStringLiteral("OrderStatusNames");
const QString kBumpBar = QStringLiteral("BumpBar");

constexpr int kDefaultPrinterWidth = 40;
constexpr int kPrinterTagCount = 7;
constexpr int kStatusNameCount = 5;

// The position is the printer type, and the name is the element in the file. Reordering would make
// a type read and write another printer's values.
const char* const kPrinterNames[] = {"Epson", "Citizen", "Star", "RQ310", "RQ320", "Customer"};
// The position is the bump-bar type. The letters skip from D and E to G, so type 5 is "bumpbarG".
const char* const kBumpBarNames[] = {"bumpbarA", "bumpbarB", "bumpbarC", "bumpbarD", "bumpbarE", "bumpbarG"};

// Built-in status names: language text and its English text.
struct StatusName {
    int textId;
    const char* english;
};
// The position is the number in the "s" value, from s0 to s4. A text id of 0 means that there is
// no language text to ask for.
constexpr StatusName kStatusNamesBuiltIn[kStatusNameCount] = {
    {50410, "Waiting"}, {50411, "Processing"}, {50412, "Delivering to Counter"}, {50413, "Sold out"}, {0, ""}};

// The array's length is taken from its type, so the range check follows when a name is added. With
// six names, 5 gives the last one, while 6 and -1 give an empty text, which callers take as
// "unknown type".
template <std::size_t N>
QString NameOf(const char* const (&names)[N], int index)
{
    return index >= 0 && index < static_cast<int>(N) ? QString::fromLatin1(names[index]) : QString();
}

QString Numbered(const char* prefix, int n)
{
    return QString::fromLatin1(prefix) + QString::number(n);
}

// The bump-bar maps are saved as they stand, without the version mark.
bool OpenForBumpBar(CXML& xml)
{
    // If the file cannot be opened, the maps go into a new document that starts with just the
    // root.
    if (xml.Open(CBaseSetting::SettingsFileName(), kRootName, true))
        return true;
    return xml.CreateNew(kRootName);
}

// Cursor into the printer type's element under "TicketPrn"; false for a
// type that has no element.
bool EnterPrinter(CXML& xml, int printerType)
{
    // The name is checked first, so that an unknown type does not lead to "TicketPrn" being
    // created for nothing.
    const QString name = CVXSetting::GetPrinterElementName(printerType);
    return !name.isEmpty() && CVXSetting::EnterTicketPrinterElement(xml) && CBaseSetting::EnterOrCreateChild(xml, name);
}

bool WritePrinterValues(int printerType, const std::function<void(CXML&)>& write)
{
    // An unknown type is logged and turned away before WriteSettingsFile is called, so the file is
    // left alone.
    if (CVXSetting::GetPrinterElementName(printerType).isEmpty()) {
        theLog.Write(QStringLiteral("Ticket printer type %1 is unknown; nothing written").arg(printerType));
        return false;
    }
    return CBaseSetting::WriteSettingsFile([&](CXML& xml) {
        if (EnterPrinter(xml, printerType))
            write(xml);
    });
}

} // namespace

// ---- Ticket printers

QString CVXSetting::GetPrinterElementName(int printerType)
{
    return NameOf(kPrinterNames, printerType);
}

bool CVXSetting::EnterTicketPrinterElement(CXML& xml)
{
    return EnterSection(&xml, kTicketPrinters);
}

int CVXSetting::GetTicketPrinterWidth(int printerType)
{
    CXML xml;
    QString text;
    // Each step needs the one before it: the file open, the printer's element entered, then the
    // value read. Whichever fails, the width is 40. An element created on the way stays in this
    // local document, which is not saved.
    if (!OpenSettingsFile(xml) || !EnterPrinter(xml, printerType) || !xml.GetValue(kWidth, text))
        return kDefaultPrinterWidth;
    return TextToInt(text, kDefaultPrinterWidth);
}

void CVXSetting::LoadTicketFormatTags(int printerType, QStringList& tags)
{
    CXML xml;
    const bool entered = OpenSettingsFile(xml) && EnterPrinter(xml, printerType);
    // Exactly seven entries, t0 to t6, are appended whether or not the file could be read, so
    // positions stay in step with tag numbers. The list is not cleared first: two entries on entry
    // make nine.
    for (int i = 0; i < kPrinterTagCount; ++i)
        tags.append(entered ? ReadText(xml, Numbered("t", i), QString()) : QString());
}

bool CVXSetting::SaveTicketPrinterWidth(int printerType, int width)
{
    return WritePrinterValues(printerType,
                              [width](CXML& xml) { xml.SetAttribute(kWidth, IntToText(width)); });
}

bool CVXSetting::SaveTicketFormatTags(int printerType, const QStringList& tags)
{
    return WritePrinterValues(printerType, [&tags](CXML& xml) {
        // All seven tags are written. QStringList::value gives an empty text past the end, so a
        // list of three stores t3 to t6 as empty, and entries after the seventh are ignored.
        for (int i = 0; i < kPrinterTagCount; ++i)
            xml.SetAttribute(Numbered("t", i), tags.value(i));
    });
}

// ---- Order status names

int CVXSetting::ReadOrderStatusNames(CXML& xml, QStringList& names)
{
    // One name found is enough for the stored set to be used as it stands: with only s0 filled,
    // the other four come back empty and are not replaced by built-in ones.
    bool any = false;
    const bool entered = EnterSection(&xml, kStatusNames);
    for (int i = 0; i < kStatusNameCount; ++i) {
        const QString name = entered ? ReadText(xml, Numbered("s", i), QString()) : QString();
        any = any || !name.isEmpty();
        names.append(name);
    }
    if (!any) {
        // Takes out the five empty names just appended; otherwise the built-in ones would follow
        // them and the list would hold ten.
        names.clear();
        for (const StatusName& builtIn : kStatusNamesBuiltIn) {
            // The language's text comes first and the English one fills in when it is empty. The
            // last entry has neither and stays empty.
            const QString text = builtIn.textId ? CLanguageManager::GetInstance().GetText(builtIn.textId) : QString();
            names.append(text.isEmpty() ? QString::fromLatin1(builtIn.english) : text);
        }
    }
    // Counts the whole list, which is five if it was empty on entry.
    return static_cast<int>(names.size());
}

int CVXSetting::LoadOrderStatusNames(QStringList& names)
{
    CXML xml;
    // The result is not needed: where no names can be read, the built-in ones are used.
    OpenSettingsFile(xml);
    return ReadOrderStatusNames(xml, names);
}

bool CVXSetting::WriteOrderStatusNames(CXML& xml, const QStringList& names)
{
    if (!EnterSection(&xml, kStatusNames))
        return false;
    // Writes as many names as the list holds. A shorter list leaves the later "s" values as they
    // were, and ReadOrderStatusNames does not look beyond s4.
    for (int i = 0; i < names.size(); ++i)
        xml.SetAttribute(Numbered("s", i), names[i]);
    return true;
}

bool CVXSetting::SaveOrderStatusNames(const QStringList& names)
{
    return WriteSettingsFile([&names](CXML& xml) { WriteOrderStatusNames(xml, names); });
}

// ---- Bump-bar maps

QString CVXSetting::GetBumpBarElementName(int bumpBarType)
{
    return NameOf(kBumpBarNames, bumpBarType);
}

// The position in the list is the number in the "k" value: k0 is 162 and k16 is 13. Changing the
// order would give the keys of saved maps another meaning.
const CVXSetting::BumpBarKeys& CVXSetting::BuiltInBumpBarKeys()
{
    // Left Ctrl, keypad minus, the arrows down, left and right, Space, the
    // digits 0 to 9, Enter.
    static const BumpBarKeys keys = {162, 109, 40, 37, 39, 32, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 13};
    return keys;
}

void CVXSetting::LoadBumpBarKeys(int bumpBarType, BumpBarKeys& keys)
{
    // The built-in keys are set before anything can fail, so an unknown type or unreadable file
    // still yields a full map, and a single missing "k" value keeps its built-in key.
    keys = BuiltInBumpBarKeys();
    const QString name = GetBumpBarElementName(bumpBarType);
    CXML xml;
    if (name.isEmpty() || !OpenSettingsFile(xml) || !EnterSection(&xml, kBumpBar) || !EnterOrCreateChild(xml, name))
        return;
    for (int k = 0; k < kBumpBarKeyCount; ++k) {
        QString text;
        // A key is one byte, so just the low eight bits are kept: 300 becomes 44 and -1 becomes
        // 255.
        if (xml.GetValue(Numbered("k", k), text))
            keys[k] = static_cast<quint8>(ParseInt(text) & 0xFF);
    }
}

bool CVXSetting::WriteBumpBarKeys(CXML& xml, int bumpBarType, const BumpBarKeys& keys)
{
    const QString name = GetBumpBarElementName(bumpBarType);
    // Checked before the cursor moves, so an unknown type creates no element.
    if (name.isEmpty()) {
        theLog.Write(QStringLiteral("Bump-bar type %1 is unknown; nothing written").arg(bumpBarType));
        return false;
    }
    if (!EnterSection(&xml, kBumpBar) || !EnterOrCreateChild(xml, name))
        return false;
    for (int k = 0; k < kBumpBarKeyCount; ++k)
        xml.SetAttribute(Numbered("k", k), IntToText(keys[k]));
    return true;
}

bool CVXSetting::SaveBumpBarKeys(int bumpBarType, const BumpBarKeys& keys)
{
    CXML xml;
    // The file is saved only when the map was written completely.
    return OpenForBumpBar(xml) && WriteBumpBarKeys(xml, bumpBarType, keys) && SaveSettingsFile(xml);
}

bool CVXSetting::SaveBumpBarMaps(const BumpBarMaps& maps)
{
    // All maps go into one document that is saved once at the end. If one type cannot be written,
    // the return comes before the save and the file keeps its former maps.
    CXML xml;
    if (!OpenForBumpBar(xml))
        return false;
    for (int type = 0; type < kBumpBarTypeCount; ++type) {
        if (!WriteBumpBarKeys(xml, type, maps[type]))
            return false;
    }
    return SaveSettingsFile(xml);
}
