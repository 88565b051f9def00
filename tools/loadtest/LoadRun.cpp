/*
 * Sends orders at a chosen pace and turns the answers into table rows. Waiting goes through Serve,
 * which turns the event loop the simulated controllers depend on and sends a delete for each order
 * that was completed or given up. A row begins with StartRow, which clears the ledger's results
 * and the memory peak, and ends with Finish, which reads them. Drain comes before Finish, because
 * an order still open would be counted in the following row. Once a send has failed, m_failed ends
 * the sending loops.
 */
#include "LoadRun.h"

#include "LoadBurst.h"
#include "tools/kitchensim/ProcessUsage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

QByteArray orderXml(const QByteArray& id, const QString& category)
{
    return "<Transaction><Order ID=\"" + id + "\" TransType=\"1\"><Item ID=\"1\" TransType=\"1\" Name=\"Burger\" "
           "Quantity=\"1\" Category=\"" + category.toUtf8() + "\"/></Order></Transaction>";
}

QByteArray deleteXml(const QByteArray& id)
{
    return "<Transaction><Order ID=\"" + id + "\" TransType=\"2\"/></Transaction>";
}

// Takes a copy, since sorting the ledger's own list would change it.
qint64 percentile(std::vector<qint64> values, double share)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    // The position is cut down to a whole index: of 10 values, 0.50 takes index 5 and 0.99 takes
    // index 9. The cap keeps a share of 1 inside the list.
    const size_t at = std::min(values.size() - 1, size_t(share * double(values.size())));
    return values[at];
}

} // namespace

bool CLoadRun::Connect()
{
    // The intake starts once the stations are up: try for a while.
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (m_sender.Connect(QStringLiteral("127.0.0.1"), m_kitchen.IntakePort(), 1000))
            return true;
        // Waits through Serve rather than sleeping: the stations connect only while the
        // controllers are served, and the intake waits for the stations.
        Serve(m_kitchen.Ledger().NowMs() + 200);
    }
    std::printf("FAIL: the order intake on port %d: %s\n", m_kitchen.IntakePort(), qPrintable(m_sender.ErrorText()));
    return false;
}

QByteArray CLoadRun::NextId()
{
    // Counts on across rows, so a late report from one row cannot match an order of the next.
    return QByteArray::number(++m_next);
}

bool CLoadRun::SendOrder(const QByteArray& id, const QString& category)
{
    if (!m_sender.Send(orderXml(id, category))) {
        // The first failure is printed and later ones stay silent.
        if (!m_failed)
            std::printf("FAIL: sending: %s\n", qPrintable(m_sender.ErrorText()));
        m_failed = true;
        return false;
    }
    // Send returns once the socket took the last byte.
    m_kitchen.Sent(id, category);
    return true;
}

void CLoadRun::Serve(qint64 untilMs)
{
    CLoadLedger& ledger = m_kitchen.Ledger();
    while (true) {
        // Done before the time is checked, so even a call whose time has passed sends the deletes
        // that are due.
        for (const QByteArray& id : m_kitchen.TakeCompleted())
            m_sender.Send(deleteXml(id));
        for (const QByteArray& id : m_kitchen.GiveUp(MissingAfterMs))
            m_sender.Send(deleteXml(id));
        const qint64 left = untilMs - ledger.NowMs();
        if (left <= 0)
            return;
        QEventLoop loop;
        // Slices of at most 20 ms, so a delete does not wait for the end of a long pause.
        QTimer::singleShot(int(std::min<qint64>(left, 20)), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void CLoadRun::Drain()
{
    CLoadLedger& ledger = m_kitchen.Ledger();
    // Ends even when a station never shows its order, because Serve gives up orders older than
    // MissingAfterMs.
    while (ledger.IsWaiting() && m_kitchen.IsRunning())
        Serve(ledger.NowMs() + 20);
    Serve(ledger.NowMs() + 20); // the last deletes
}

std::pair<double, qint64> CLoadRun::StartRow()
{
    const CProcessUsage usage(m_kitchen.Pid());
    m_kitchen.Ledger().Clear();
    usage.ResetPeak();
    // Read last, so clearing and resetting stay outside the row. The CPU time is taken first and
    // the clock second, as braces evaluate from left to right.
    return {usage.CpuSeconds(), m_kitchen.Ledger().NowMs()};
}

LoadRow CLoadRun::Isolated(const QString& category, int orders)
{
    CLoadLedger& ledger = m_kitchen.Ledger();
    const auto [cpuBefore, startMs] = StartRow();
    for (int i = 0; i < orders && m_kitchen.IsRunning() && !m_failed; ++i) {
        SendOrder(NextId(), category);
        // One order at a time: the next is sent when this one has left the ledger, so no latency
        // includes waiting behind another order.
        Drain();
        // A pause past the deletes' draw, at a random moment in the cadence.
        Serve(ledger.NowMs() + 1500 + QRandomGenerator::global()->bounded(1000));
    }
    return Finish(QStringLiteral("isolated"), cpuBefore, startMs);
}

LoadRow CLoadRun::Steady(const QString& category, double perSecond, int seconds)
{
    CLoadLedger& ledger = m_kitchen.Ledger();
    const auto [cpuBefore, startMs] = StartRow();
    // At least one order is sent: 0.1 per second over 5 seconds comes to 0 and is raised to 1.
    const int orders = std::max(1, int(perSecond * seconds));
    for (int i = 0; i < orders && m_kitchen.IsRunning() && !m_failed; ++i) {
        // Due times count from the row's start, not from the previous order, so delays do not add
        // up. At 4 per second, order 10 is due after 2500 ms, and goes out at once if that has
        // passed.
        Serve(startMs + qint64(double(i) * 1000.0 / perSecond));
        SendOrder(NextId(), category);
    }
    // The probe right behind the load: how far behind the program is.
    const QByteArray probe = NextId();
    SendOrder(probe, category);
    Drain();
    LoadRow row = Finish(QString::number(perSecond) + QStringLiteral("/s"), cpuBefore, startMs);
    // -1 when the probe was given up, which the table prints as a dash. The probe is also one of
    // the row's samples.
    row.backlogMs = ledger.LastLatency(probe);
    Serve(ledger.NowMs() + 2000); // let the deletes settle before the next row
    return row;
}

qint64 CLoadRun::Settle(const QString& category, qint64 limitMs)
{
    CLoadLedger& ledger = m_kitchen.Ledger();
    const qint64 startMs = ledger.NowMs();
    while (m_kitchen.IsRunning() && !m_failed && ledger.NowMs() - startMs < limitMs) {
        const QByteArray probe = NextId();
        if (!SendOrder(probe, category))
            break;
        Drain();
        // A probe that was given up has no latency and gives -1, so another is sent. The first one
        // shown everywhere ends the loop.
        if (ledger.LastLatency(probe) >= 0)
            break;
    }
    const qint64 tookMs = ledger.NowMs() - startMs;
    Serve(ledger.NowMs() + 1500); // past the draw of the probe's delete
    return tookMs;
}

double CLoadRun::IdleCpuPercent(int seconds)
{
    const CProcessUsage usage(m_kitchen.Pid());
    Serve(m_kitchen.Ledger().NowMs() + 2000); // past the start's own work
    const double before = usage.CpuSeconds();
    const qint64 startMs = m_kitchen.Ledger().NowMs();
    Serve(startMs + seconds * 1000);
    // Measured rather than taken from seconds, since Serve can run over. Half a CPU second in 10
    // seconds gives 5%; one busy core is 100%, so several threads can go beyond it.
    const double wall = double(m_kitchen.Ledger().NowMs() - startMs) / 1000.0;
    return wall > 0 ? 100.0 * (usage.CpuSeconds() - before) / wall : 0;
}

qint64 CLoadRun::Burst(int terminals, qint64 limitMs)
{
    CLoadBurst burst(m_kitchen.IntakePort(), terminals);
    // Steps of 2 ms keep the controllers served between looks and set how finely the burst is
    // timed.
    const qint64 tookMs = burst.Run(limitMs, [this] { Serve(m_kitchen.Ledger().NowMs() + 2); });
    Serve(m_kitchen.Ledger().NowMs() + 1000); // the program closes them again
    return tookMs;
}

LoadRow CLoadRun::Finish(const QString& name, double cpuBefore, qint64 startMs)
{
    const CLoadLedger& ledger = m_kitchen.Ledger();
    const CProcessUsage usage(m_kitchen.Pid());
    LoadRow row;
    row.name = name;
    const std::vector<qint64>& latencies = ledger.Latencies();
    row.samples = int(latencies.size());
    row.p50Ms = percentile(latencies, 0.50);
    row.p99Ms = percentile(latencies, 0.99);
    // max_element on an empty list gives end(), which must not be read, so a row without samples
    // gets -1 as the percentiles do.
    row.maxMs = latencies.empty() ? -1 : *std::max_element(latencies.begin(), latencies.end());
    row.missing = ledger.Missing();
    const double wall = double(ledger.NowMs() - startMs) / 1000.0;
    row.cpuPercent = wall > 0 ? 100.0 * (usage.CpuSeconds() - cpuBefore) / wall : 0;
    row.peakRssKb = usage.PeakRssKb();
    return row;
}

void PrintLoadTable(const std::vector<LoadRow>& rows, const LoadFigures& figures)
{
    // Negative stands for not measured and is shown as a dash instead of a number.
    const auto ms = [](qint64 value) { return value < 0 ? QStringLiteral("-") : QString::number(value); };
    std::printf("%-22s %8s %8s %8s %8s %8s %7s %8s %10s\n", "orders x stations", "samples", "p50 ms", "p99 ms",
                "max ms", "missing", "CPU %", "peak MB", "backlog ms");
    for (const LoadRow& row : rows) {
        std::printf("%-22s %8d %8s %8s %8s %8d %7.1f %8.1f %10s\n", qPrintable(row.name), row.samples,
                    qPrintable(ms(row.p50Ms)), qPrintable(ms(row.p99Ms)), qPrintable(ms(row.maxMs)), row.missing,
                    row.cpuPercent, double(row.peakRssKb) / 1024.0, qPrintable(ms(row.backlogMs)));
    }
    if (figures.servedRows >= 0)
        std::printf("statistics at every station: %d served order-stations of today stored before the rows\n",
                    figures.servedRows);
    std::printf("idle with %d stations connected: %.1f%% CPU\n", figures.stations, figures.idleCpu);
    if (figures.burstMs >= 0)
        std::printf("%d terminals connecting together: all taken in %lld ms\n", figures.burstTerminals,
                    static_cast<long long>(figures.burstMs));
    else
        std::printf("%d terminals connecting together: not all taken\n", figures.burstTerminals);
    // Output to a pipe or file is buffered in blocks; the flush brings the table out now rather
    // than at exit.
    std::fflush(stdout);
}
