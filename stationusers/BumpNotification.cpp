/*
 * Chooses the notification type by the station's function and has CXMLNotification write it.
 */
#include "stationusers/BumpNotification.h"

#include "exchange/XMLNotification.h"
#include "stations/StationTypes.h"
#include "stations/VX7100.h"
#include "stations/VX7KDS.h"

void WriteBumpFile(CVX7100* device, const COrder* order, const CItem* item, int normalType, int expediterType)
{
    if (!device)
        return;
    const int function = device->GetStationFunction();
    int type = 0;
    if (function == StationNormal)
        type = normalType;
    else if (function == StationExpediter)
        type = expediterType;
    CVX7KDS* manager = device->GetManager();
    // Type 0 means no file, so a caller can silence one kind of station: normalType 5 with
    // expediterType 0 writes on Normal stations only.
    if (type == 0 || !manager)
        return;
    CXMLNotification().WriteBumpNotification(device->GetIpAddress(), manager->GetNotifyPath(), order, item, type);
}
