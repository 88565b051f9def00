#pragma once

#include "OrderPathKitchen.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

// Choices read from a byte string: a fuzzer's input, or bytes from a seeded
// generator. Past the end every choice is the first.
class CByteChoices {
public:
    CByteChoices(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    // 0 to count - 1.
    int Pick(int count);
    bool Chance(int percent) { return Pick(100) < percent; }
    bool AtEnd() const { return m_next >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_next = 0;
};

// One step of a kitchen's day: a document from the POS (as a file or over
// TCP), a command from a bump bar, a touch or a key at a station, time
// going by, the program starting again, or a manager's work in the main
// window: a station's or the system's settings changed, every order
// cleared, the statistics purged.
struct OrderPathStep {
    enum Kind {
        Document,
        Command,
        Clock,
        Touch,
        Key,
        Restart,
        TcpDocument,
        StationSettings,
        SystemSettings,
        ClearOrders,
        PurgeStatistics
    };
    Kind kind = Clock;
    QByteArray xml;
    int station = 0;
    int user = 0;
    int command = 0;
    int seconds = 0;
    // A touch's cell (row 0xFF: the status row).
    int column = 0;
    int row = 0;
    // A key's virtual-key code, pressed or released.
    int code = 0;
    bool make = true;
    // A station's settings: its user mode, its own statistics bit and the
    // rest of its own settings.
    int userMode = 0;
    bool countsStatistics = true;
    StationPlan settings;
    SystemPlan system;
    // The statistics page's days to keep; 0 purges today's rows too.
    int keepDays = 0;

    QString Describe() const;
};

// A generated day: the kitchen's plan and its steps, made from the choices.
// Order IDs come mostly from a small pool, so they are used again after
// their order left; documents add, change, void, delete and prompt the
// orders seen so far with every value the reader takes, malformed ones too
// (OrderPathDocuments.h). Keys come as commands, as touches and as key
// codes through the station's key map.
struct OrderPathScript {
    KitchenPlan plan;
    std::vector<OrderPathStep> steps;

    static OrderPathScript Make(CByteChoices& choices, int maxSteps);
    // The day of a seed: its bytes from a Mersenne twister seeded with it.
    static OrderPathScript FromSeed(unsigned seed, int steps);

    // The plan on a line, then each step on a numbered line of its own.
    QString Describe() const;
};

// Feeds the same steps to a kitchen that passes untouched stations by and
// to one where every station takes every step, in lockstep; after each step
// their clocks move on a little over a second (or the step's time; not at
// all in a rush, up to the next time step) and both draw. Returns an empty text when both kitchens showed, stored and wrote
// the same after every step, else where and how they first parted. The
// program's clock is the system's afterwards.
QString CompareOrderPaths(const QString& folder, const OrderPathScript& script);
