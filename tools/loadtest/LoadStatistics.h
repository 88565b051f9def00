#pragma once

#include <QString>

// A day's served orders stored before the program starts, as the program
// stores an order it serves at a station that keeps statistics: its history
// row in st_orders, stamped when it arrived and when it was served.
class CLoadStatistics {
public:
    CLoadStatistics(int stations, int orders) : m_stations(stations), m_orders(orders) {}

    // Every order at every station, received and served earlier today;
    // false, with a line saying why, when any of it failed.
    bool Store(const QString& database) const;
    int Rows() const { return m_stations * m_orders; }

private:
    int m_stations;
    int m_orders;
};
