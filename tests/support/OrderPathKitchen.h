#pragma once

#include "FakeClock.h"

#include "exchange/DBXML.h"
#include "stations/KeyboardStatus.h"
#include "stations/VX7KDS.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <vector>

class CKDSUser;
class CUserMode;
class RecordingCellLink;

class CTcpDS;
class CVX7100;

// The settings of one user of a station that a generated day varies: its
// automatic bumps, beeps, rush orders, side summary, sorting and bump-off
// method, and how its order panels lay orders out. The defaults are the
// settings files' own.
struct UserPlan {
    // Minutes after which a user bumps an order by itself; 0 off.
    int autoBumpMinutes = 0;
    // The beep on a new order, and whether only rush orders sound it.
    bool beepOnNewOrder = true;
    bool beepRushOnly = false;
    bool rushOnTop = false;
    bool sideSummary = false;
    int summaryMethod = 1;
    int sortMode = 0;
    int sortBy = 0;
    int sortDescending = 1;
    // 1: digits typed at a station name the order to bump.
    int bumpOffMethod = 0;
    // The panels' rows and columns (a format code), whether like items are
    // merged into one line, and how a voided quantity shows.
    int panelFormat = 13;
    bool consolidate = true;
    int voidMethod = 0;

    QString Describe() const;
};

// The system settings: preparation times (and holding, which comes with
// them), the hold limit, the default station, when items show, how items
// are distributed and the all-stations statistics flag. A running kitchen
// takes holding and the default station at once, the rest at its next start.
struct SystemPlan {
    int distribution = 2;
    // -1 off, else the preparation method (how a waiting item shows).
    int preparation = -1;
    bool hold = false;
    int holdLimit = 2;
    int defaultStation = -1;
    // ShowOnTheFly, ShowOneItemBehind or ShowWhenPaid, for every station.
    int itemShowingMode = 0;
    // The all-stations statistics flag; off, a station counts when its own
    // bit (KitchenPlan::stationStatistics) is on.
    bool statisticsForAll = true;

    QString Describe() const;
};

// Settings a station has of its own: its users' (user B's matter on a
// two-user station only) and how a two-user station splits its screen
// between them (the split's direction and each user's share).
struct StationPlan {
    std::array<UserPlan, 2> users;
    int splitMethod = 0;
    std::array<int, 2> screenSizes{0, 0};

    QString Describe() const;
};

// How a generated kitchen is set up: its stations' user modes, which one
// (if any) is the expediter, printing and statistics, the system settings,
// and the users' settings: the plan's own for every user, unless a station
// has settings of its own. The defaults are the settings files' own.
struct KitchenPlan : SystemPlan, UserPlan {
    std::vector<int> userModes{0, 1, 0}; // 0 one user, 1 two users, per station
    int expediter = -1;
    // -1 no ticket printer, else when it prints: 0 at a transaction's end,
    // 1 at a bump.
    int printTime = -1;
    bool printModified = false;
    // 0 the whole order on a ticket, 1 the changed copy only.
    int printSelection = 0;
    // Each station's own statistics bit (used with the all-stations flag
    // off); the status line shows the station's bump count.
    unsigned stationStatistics = ~0u;
    // The keys the settings leave unbound by default (refresh, highlight
    // last, previous item, status dialog, summary paging, user focus, sort,
    // bump-off) get keys of their own.
    bool allKeysBound = false;
    // Grill and Dessert go to two stations each, as Sides do: where items go
    // to every station they are routed to, each has mirror peers.
    bool sharedRoutes = false;
    // Stations with settings of their own, by number.
    std::map<int, StationPlan> own;

    int Stations() const { return int(userModes.size()); }
    // The station's own settings, else the plan's for both its users.
    StationPlan Station(int n) const;
    QString Describe() const;
};

// One kitchen of real stations with real user modes over one order
// database, in a folder of its own: documents go through the order reader,
// keys to the user modes, and every station is drawn by hand into a link on
// a simulated controller. Its state is everything a cook, the POS and the
// database see, so two kitchens fed the same steps can be compared.
//
// Each kitchen keeps time on a fake clock of its own, so what one kitchen
// sleeps never moves the other's time; while it works, its folder is the
// current one and its clock the program's. A kitchen where every station
// takes every step also blanks every cell at every layout. The caller
// installs the user modes first.
class COrderPathKitchen {
public:
    // Categories the generated orders use, routed to stations by number.
    static const std::vector<QString>& Categories();

    COrderPathKitchen(const QString& folder, const KitchenPlan& plan, bool skipUntouched);
    ~COrderPathKitchen();
    COrderPathKitchen(const COrderPathKitchen&) = delete;
    COrderPathKitchen& operator=(const COrderPathKitchen&) = delete;

    // A document as the intake takes it from a file.
    void Document(const QByteArray& xml);
    // A document as a POS terminal sends it over TCP: framed, through a
    // loopback socket to the TCP intake, which hands it to the reader on its
    // worker thread; returns once the worker has read it.
    void TcpDocument(const QByteArray& xml);
    // A command from user's bump bar at the station.
    void Command(int station, int user, int command);
    // A touch on a cell of the station's screen (row 0xFF: the status row),
    // as its controller link delivers it.
    void Touch(int station, int column, int row);
    // One byte of a key's press (make) or release from the station's
    // keyboard, decoded as the controller link decodes it, through the key
    // map.
    void Key(int station, int code, bool make);
    // The program ends and starts again over the same folders and database:
    // the stations' orders come back from the database.
    void Restart();
    // The settings page saves a station's settings (it opens only while the
    // stations are stopped, as the kitchen's are between steps) and the
    // stations run again. A station whose user mode changed gives its rows
    // to its first user and loads its orders again.
    void ChangeStation(int station, int userMode, bool statistics, const StationPlan& settings);
    // The system settings dialog saves its settings, and the statistics page
    // its all-stations switch; the main window applies holding and the
    // default station at once, the rest waits for the next Run.
    void ChangeSystem(const SystemPlan& system);
    // The main window's clearing of every order, confirmed.
    void ClearAllOrders();
    // The statistics page's purge of the rows before the days it keeps.
    void PurgeStatistics(int keepDays);
    // Every station draws once, as the status thread would. A user draws
    // once a second of the steady clock at most: a draw sooner draws nothing.
    void DrawAll();
    // The steady clock alone moves past a user's draw step, so that every
    // user's next draw draws; the wall time every page shows stays.
    void PassDrawStep();
    // The station's order panels and footers drawn whole at the next draw,
    // whatever an earlier draw left, and every station drawn (DrawAll).
    // Whether the station's link took frames that draw and the panels' grid
    // no longer waits for that redraw: a title's clock alone draws, too.
    bool RedrawPanels(int station);
    // The kitchen's clock, read and set whole: two kitchens' clocks are put
    // in step before every step, whatever each slept.
    QDateTime Time() const { return m_clock.now(); }
    std::chrono::milliseconds SteadyTime() const { return m_clock.steadyNow(); }
    void SetTime(const QDateTime& time, std::chrono::milliseconds steady) { m_clock.set(time, steady); }

    // Named parts of what the kitchen shows, stores and wrote: each
    // station's screen (every cell with its colours), the frames that draw
    // nothing since the last call (beeps, printing), each user's order lists
    // with their recall histories, the database rows and the written files.
    std::map<QString, QString> State();

    CVX7KDS& Manager() { return *m_manager; }
    CUserMode& Mode(int station);
    // Makes the kitchen's folder the current one and its clock the
    // program's, for a caller that works on its stations directly.
    void Enter() const;

private:
    void StartManager(bool restoreOrders);
    void RunManager(bool restoreOrders, CVX7KDS::ReloadFlags& reloadFlags);
    void ApplyPlan();
    void StopManager();
    void StopTcp();
    CVX7100& Device(int station);
    std::vector<CKDSUser*> Users(int station);
    QString Printed(int station);
    QString StationLists(int station);
    QString DatabaseRows();
    QString Files() const;

    QString m_folder;
    KitchenPlan m_plan;
    FakeClock m_clock{QDateTime(QDate(2026, 12, 13), QTime(6, 0, 0))};
    std::unique_ptr<CVX7KDS> m_manager;
    bool m_skipUntouched;
    CDBXML m_reader;
    std::unique_ptr<CTcpDS> m_tcp;
    int m_tcpPort = 0;
    std::vector<CKeyboardStatus> m_keyboards;
    std::vector<std::unique_ptr<RecordingCellLink>> m_links;
    std::vector<qsizetype> m_framesSeen;
    int m_documents = 0;
};
