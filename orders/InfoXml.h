#pragma once

#include <QString>

// An info text for one station (or every station) from a "StationInfo"
// document.
class CInfoXml {
public:
    // Trimmed; empty means every station (-1).
    void SetStation(const QString& text);
    // Trimmed; empty means user A (0).
    void SetUser(const QString& text);
    void SetText(const QString& text) { Text = text; }

    int Station = 0;
    QString Text;
    int User = 0;
};
