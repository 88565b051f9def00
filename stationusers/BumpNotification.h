#pragma once

class CItem;
class COrder;
class CVX7100;

// Writes the station's bump or recall file into the manager's notify
// folder: normalType on a Normal station, expediterType on an Expediter,
// nothing for any other function, without a device or without a manager.
void WriteBumpFile(CVX7100* device, const COrder* order, const CItem* item, int normalType, int expediterType);
