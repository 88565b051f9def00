#pragma once

#include <QList>
#include <QString>

class QProcess;

// The main program copied into a work folder (it keeps its settings,
// database and log beside itself) and started there on the offscreen
// platform with settings that need nobody: no login, stations running at
// once. The order folder is inside the work folder but is not the folder
// itself, which the program refuses.
class CRailviewFolder {
public:
    enum class Intake { Files, Tcp };

    struct Settings {
        Intake intake = Intake::Tcp;
        int intakePort = 0;
        // 0 one station per item (the others are substitutes), 2 every
        // station the routing names (order mirroring).
        int distributionMode = 0;
        // Station n on 127.0.0.1 at stationPorts[n].
        QList<quint16> stationPorts;
        // The order window's panel format of every station's user A; 0
        // leaves the program's default (2 rows of 4 panels).
        int panelFormat = 0;
        // The controller screen size (0-5, as the settings number them) that
        // panel format uses at every station; -1 leaves the program's table.
        int screenSize = -1;
        // Every station keeps its served orders' times for the statistics.
        bool statistics = false;
    };

    explicit CRailviewFolder(QString folder) : m_folder(std::move(folder)) {}

    const QString& Folder() const { return m_folder; }
    QString Inbox() const { return m_folder + QStringLiteral("/in"); }
    QString Program() const { return m_folder + QStringLiteral("/railview"); }
    QString Database() const { return m_folder + QStringLiteral("/backup.db"); }

    // Copies the program in and makes the order folder; false (with a line
    // on standard output) when either failed.
    bool Prepare(const QString& program);
    // Writes zentabo.xml.
    bool WriteSettings(const Settings& settings) const;
    // Starts the copy on the offscreen platform with a lock file of its own.
    void Start(QProcess& process) const;

private:
    QString m_folder;
};
