#pragma once

#include <QString>

// The files the main program keeps in its own folder.

// Writes "config.xml" in the folder: one "station" element (id, ip, port)
// per station with an address, then "stations" with their count. Read by
// outside tools only. False when it could not be saved.
bool WriteConfigXml(const QString& folder);

// Deletes everything inside "Errors" below the folder and keeps the folder
// itself; a missing "Errors" is no error. False when something stayed.
bool ClearErrorsFolder(const QString& folder);
