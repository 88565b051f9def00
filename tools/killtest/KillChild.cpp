/*
 * Runs a folder intake and a TCP intake in one process, both storing through one sink into one
 * database, until the event loop ends. The database, the log and the intake folders have relative
 * names, so the change of directory must come before any of them is opened. A setup step that
 * fails returns 2 before the event loop runs.
 */
#include "KillChild.h"

#include "StoringStationManager.h"

#include "common/Log.h"
#include "orderdb/BackupDB.h"
#include "exchange/DBXML.h"
#include "exchange/TcpDS.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The TCP intake, telling the driver which messages it has taken.
class ReportingTcpIntake : public CTcpDS {
public:
    ReportingTcpIntake() : m_log(::open("received.log", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)) {}
    ~ReportingTcpIntake() override
    {
        if (m_log >= 0)
            ::close(m_log);
    }

    // Reported only once the intake has it: a kill before that loses a
    // message the intake never took.
    void OnMessage(CTcpStationSocket* socket, const QString& text) override
    {
        CTcpDS::OnMessage(socket, text);
        static const QRegularExpression id(QStringLiteral("ID=\"([^\"]*)\""));
        // One unbuffered write hands the whole line to the kernel, where it outlives a SIGKILL of
        // this process. A text without an ID gives an empty line, which the driver skips.
        const QByteArray line = id.match(text).captured(1).toUtf8() + '\n';
        if (m_log < 0 || ::write(m_log, line.constData(), size_t(line.size())) != line.size())
            std::fprintf(stderr, "killtest child: received.log not written\n");
    }

private:
    int m_log;
};

} // namespace

int RunKillChild(const QString& folder, int port)
{
    if (!QDir::setCurrent(folder)) {
        std::fprintf(stderr, "killtest child: no folder %s\n", qPrintable(folder));
        return 2;
    }
    theLog.SetLevel(CLog::Off);
    CBackupDB database;
    if (!database.Open(QStringLiteral("backup.db"))) {
        std::fprintf(stderr, "killtest child: database not opened\n");
        return 2;
    }
    StoringStationManager sink(database);

    CDBXML folderIntake;
    folderIntake.SetSink(&sink);
    folderIntake.SetFolder(QStringLiteral("in"));

    ReportingTcpIntake tcpIntake;
    tcpIntake.SetSink(&sink);
    tcpIntake.SetPort(port);
    tcpIntake.SetMessageFolder(QStringLiteral("tcp"));
    if (!tcpIntake.Start()) {
        std::fprintf(stderr, "killtest child: port %d not taken\n", port);
        return 2;
    }
    // Started after the TCP intake, so a port that can't be taken ends the run before the folder
    // intake starts.
    folderIntake.Start();
    return QCoreApplication::exec();
}
