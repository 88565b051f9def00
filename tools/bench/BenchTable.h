#pragma once

#include <QString>

#include <functional>
#include <vector>

// A figure's rate: units of work done and the seconds they took.
struct BenchRate {
    long units = 0;
    double seconds = 0.0;

    double PerSecond() const { return seconds > 0.0 ? units / seconds : 0.0; }
};

// Runs unit(0), unit(1), ... until at least minSeconds have passed and
// minUnits are done, or maxUnits are done, whichever comes first.
BenchRate MeasureRate(const std::function<void(long)>& unit, double minSeconds, long minUnits, long maxUnits);

// The printed table: one row per figure, ours against the reference.
class BenchTable {
public:
    void AddRow(const QString& figure, const QString& unit, const BenchRate& ours, const BenchRate& reference);
    // A line printed under the table.
    void AddNote(const QString& note) { m_notes.push_back(note); }
    void Print() const;

private:
    struct Row {
        QString figure;
        QString ours;
        QString reference;
        QString ratio;
    };
    std::vector<Row> m_rows;
    std::vector<QString> m_notes;
};
