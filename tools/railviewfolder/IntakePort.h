#pragma once

#include <QString>
#include <QTcpServer>

// A port for the program's order intake, held by a listener of ours until
// the program is about to start. It lies below the kernel's range of
// ephemeral ports, so none of the program's own connections (one to each
// station) can be given it between our release and the program's listen.
class CIntakePort {
public:
    bool Take();
    void Release() { m_hold.close(); }
    // The port while it is held.
    quint16 Number() const { return m_hold.serverPort(); }
    const QString& ErrorText() const { return m_error; }

private:
    QTcpServer m_hold;
    QString m_error;
};
