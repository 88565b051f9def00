#pragma once

#include "KillTarget.h"

// The kill test's own child ("killtest child FOLDER PORT", KillChild.h):
// both intakes at every start, storing through a small sink.
class ChildTarget : public KillTarget {
public:
    explicit ChildTarget(QString program) : m_program(std::move(program)) {}

    bool Prepare(const QString& folder, int port) override;
    bool RunsBothIntakes() const override { return true; }
    bool Launch(QProcess& process, Intakes intakes) override;
    bool WaitUntilTaking(const QProcess&, QDeadlineTimer) override { return true; }
    QString MessageFolder() const override { return m_folder + QStringLiteral("/tcp"); }

private:
    QString m_program;
    int m_port = 0;
};
