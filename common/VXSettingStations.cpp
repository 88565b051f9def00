// Operations of CVXSetting on the settings file as a whole, without a loaded
// station: the list of all stations and a station's reset to "Default".
#include "common/VXSetting.h"

#include "common/Log.h"
#include "common/XML.h"

#include <memory>

namespace {

const QString kStnIp = QStringLiteral("StnIp");
const QString kStnPort = QStringLiteral("StnPort");
const QString kDevTyp = QStringLiteral("DevTyp");
const QString kVxNum = QStringLiteral("VxNum");
// Used where neither the station nor "Default" names a port.
const QString kDefaultPort = QStringLiteral("8888");
// The address of a station that is not set up.
const QString kNoAddress = QStringLiteral("0.0.0.0");
constexpr int kDeviceTypeCount = 3;

} // namespace

int CVXSetting::LoadStationAddresses(StationTexts& addresses, StationTexts& ports, StationInts* deviceTypes, CXML* xml)
{
    // Keeps a document opened here alive until the loop is done, since xml then points into it.
    std::unique_ptr<CXML> own;
    if (!xml) {
        own = std::make_unique<CXML>();
        OpenSettingsFile(*own);
        xml = own.get();
    }
    for (int i = 0; i < kStationCount; ++i) {
        const QString address = GetStationText(*xml, i, kStnIp, QString());
        // The address of a station not set up is handed out as empty, so callers need to test for
        // one form only.
        addresses[i] = address == kNoAddress ? QString() : address;
        ports[i] = GetStationText(*xml, i, kStnPort, kDefaultPort);
        if (deviceTypes) {
            // Types from 3 upwards are not known and become 0; 2 is the highest that is kept.
            const int type = GetStationInt(*xml, i, kDevTyp, 0);
            (*deviceTypes)[i] = type >= kDeviceTypeCount ? 0 : type;
        }
    }
    return 1;
}

void CVXSetting::ResetStationToDefault(int station)
{
    if (station < 0 || station > kMaxStation) {
        theLog.Write(QStringLiteral("Station %1 does not exist; not reset").arg(station));
        return;
    }
    CXML xml;
    if (!OpenSettingsFile(xml))
        return;
    // Both values must be read before the element is removed. They may come from "Default", in
    // which case they become the station's own below.
    const QString address = GetStationText(xml, station, kStnIp, QString());
    const QString port = GetStationText(xml, station, kStnPort, kDefaultPort);
    // The lookups left the cursor elsewhere, and the station's element can be removed only from
    // its parent, the root.
    GoToRoot(xml);
    xml.RemoveChild(GetStationElementName(station));
    // The first write creates the station's element again. Without comparison all three values are
    // stored even where they equal "Default"'s, so a later change there does not alter this
    // station's number, address or port.
    PutStationInt(xml, station, kVxNum, station, false);
    PutStationText(xml, station, kStnIp, address, false);
    PutStationText(xml, station, kStnPort, port, false);
    SaveSettingsFile(xml);
}
