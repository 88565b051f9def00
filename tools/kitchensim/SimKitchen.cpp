/*
 * Runs the main program as a child process against controllers simulated in this one. Prepare
 * comes before Start, because the settings it writes carry the ports the controllers listen on.
 * The controllers live on this thread's event loop, so waiting for them goes through ServeUntil,
 * which keeps that loop turning.
 */
#include "tools/kitchensim/SimKitchen.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kProcessWaitMs = 10000;

} // namespace

CSimKitchen::CSimKitchen(QString folder, int stations)
    : m_folder(std::move(folder))
{
    // Held by pointer, so a reference from Controller() stays good while the vector grows.
    for (int n = 0; n < stations; ++n)
        m_controllers.push_back(std::make_unique<CVxSimulator>());
}

CSimKitchen::~CSimKitchen()
{
    Stop();
}

bool CSimKitchen::Prepare(const QString& program, CRailviewFolder::Settings settings)
{
    if (!m_folder.Prepare(program))
        return false;
    // Ports given by the caller are dropped; entry n must be the port controller n listens on.
    settings.stationPorts.clear();
    for (int n = 0; n < StationCount(); ++n) {
        if (!Controller(n).Listen()) {
            std::printf("FAIL: simulated controller %d cannot listen\n", n);
            return false;
        }
        settings.stationPorts << Controller(n).Port();
    }
    if (!m_folder.WriteSettings(settings)) {
        std::printf("FAIL: settings not written in %s\n", qPrintable(m_folder.Folder()));
        return false;
    }
    return true;
}

bool CSimKitchen::Start()
{
    m_folder.Start(m_process);
    if (!m_process.waitForStarted(kProcessWaitMs)) {
        std::printf("FAIL: %s did not start\n", qPrintable(m_folder.Program()));
        return false;
    }
    return true;
}

bool CSimKitchen::ServeUntil(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        // Looked at after done(), so a condition that already holds wins even with a timeout of 0
        // or an ended program.
        if (deadline.hasExpired() || !IsRunning())
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

bool CSimKitchen::AllConnected() const
{
    for (const auto& controller : m_controllers) {
        if (!controller->HasHost())
            return false;
    }
    return true;
}

void CSimKitchen::Stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // Each wait lasts up to 10 seconds, so Stop can take about 20 when the program ignores the
    // request.
    if (!m_process.waitForFinished(kProcessWaitMs))
        Kill();
}

void CSimKitchen::Kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(kProcessWaitMs);
}
