#pragma once

#include <QDeadlineTimer>
#include <QString>

class QProcess;

// Which order intakes one start of the killed process runs.
enum class Intakes { Both, Folder, Tcp };

// The process the kill test kills, and the folder it works in: where the
// order files go, which port takes the frames, where the database is.
class KillTarget {
public:
    virtual ~KillTarget() = default;

    // Sets up the folder for the intake port; false, with a line saying
    // why, when it cannot.
    virtual bool Prepare(const QString& folder, int port) = 0;
    // Otherwise each start runs one of them and the driver alternates.
    virtual bool RunsBothIntakes() const = 0;
    // False, with a line saying why, when it could not be set going.
    virtual bool Launch(QProcess& process, Intakes intakes) = 0;
    // Until the launched process takes orders (the driver checks the
    // port itself); false when the deadline passed first.
    virtual bool WaitUntilTaking(const QProcess& process, QDeadlineTimer deadline) = 0;

    // Where the TCP intake keeps the messages it received until stored.
    virtual QString MessageFolder() const = 0;

    QString Inbox() const { return m_folder + QStringLiteral("/in"); }
    QString Database() const { return m_folder + QStringLiteral("/backup.db"); }

protected:
    QString m_folder;
};
