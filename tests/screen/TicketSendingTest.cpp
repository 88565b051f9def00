/*
 * Checks how Flush hands the queue to the link: how much goes out per pass, how long it pauses,
 * what happens when the queue is full or the connection breaks, and how printer status reports
 * hold printing back. Time comes from the fake clock, so a test moves it between passes and reads
 * the recorded sleeps instead of waiting. The status tests add a device that passes reports from
 * the simulated controller to the printer; there, printing starts only after a ready report.
 */
#include "LogText.h"
#include "TicketTestSupport.h"
#include "FakeDevice.h"
#include "WaitLimit.h"

#include <QTest>

namespace {

using namespace std::chrono_literals;

// The queued text as the Epson receives it: marks send nothing.
QByteArray Expected(const QStringList& queue)
{
    // The marks are queue entries of one character each, which Flush counts in its result although
    // the Epson gets no byte for them. The placeholder has to become a real 00 before the text is
    // turned into bytes.
    QString text = queue.join(QString());
    text.remove(QChar(TicketStartMark));
    text.remove(QChar(TicketEndMark));
    text.replace(QChar(NulPlaceholder), QChar(0));
    return text.toLatin1();
}

class TicketSending : public TicketFixtureTest {
protected:
    void SetUp() override
    {
        TicketFixtureTest::SetUp();
        ASSERT_TRUE(link.IsReady());
    }

    // A ticket of copies one-line copies of "<ORDERNUMBER>" (42 characters
    // each with the line end), between its two marks.
    void LoadLines(int copies, const QString& format = QStringLiteral("<ORDERNUMBER>"))
    {
        // A ticket takes copies + 2 queue entries. Loading again keeps what is already queued,
        // which the full-queue test depends on.
        Load(printer, [&](CVXSetting& s) {
            s.SetTicketFormat(format);
            s.SetTicketCopies(copies);
        });
    }

    RecordingCellLink link;
    CTicketPrinter printer;
};

TEST_F(TicketSending, OnePortionASecondWithPauses)
{
    LoadLines(20);
    printer.PrintOrder(SampleOrder().get(), nullptr);
    const QStringList queued = printer.GetQueue();
    // Passes are limited to one a second, so the clock moves on before the first one.
    clock.advance(1000ms);
    // Sleeps recorded up to here are skipped below, so only the pauses made by Flush are compared.
    const auto sleepsBefore = clock.sleeps().size();

    // The mark (1) and three lines (126) stay below 128; the fourth crosses.
    EXPECT_EQ(printer.Flush(&link), 1 + 4 * 42);
    // Of the 20 lines and two marks, the start mark and four lines are gone.
    EXPECT_EQ(printer.GetQueue().size(), 22 - 5);
    const auto frames = link.FramesOf(ControllerCommand::PrinterPort1).size();
    EXPECT_EQ(frames, 2);
    const auto sleeps = clock.sleeps();
    // The 168 characters went out in two frames, with one 250 ms pause for each.
    EXPECT_EQ(std::vector(sleeps.begin() + sleepsBefore, sleeps.end()),
              std::vector<std::chrono::milliseconds>(frames, 250ms));

    EXPECT_EQ(printer.Flush(&link), 0) << "a second pass within the second";
    clock.advance(1000ms);
    // Without a mark, three lines make 126, still below 128, so a fourth goes along again.
    EXPECT_EQ(printer.Flush(&link), 4 * 42);

    // Twelve lines and the end mark are left: three passes of four lines and one for the mark, so
    // ten passes are plenty.
    for (int pass = 0; pass < 10; ++pass) {
        clock.advance(1000ms);
        printer.Flush(&link);
    }
    EXPECT_TRUE(printer.GetQueue().isEmpty());
    EXPECT_EQ(Printed(link), Expected(queued));
}

// The portion limit is checked between lines, not inside them: 300 characters and the line end go
// out in one pass although they exceed 128. Only the end mark stays queued.
TEST_F(TicketSending, ALongLineGoesWhole)
{
    LoadLines(1, QString(300, QLatin1Char('x')));
    printer.PrintOrder(SampleOrder().get(), nullptr);
    clock.advance(1000ms);
    EXPECT_EQ(printer.Flush(&link), 1 + 302);
    EXPECT_EQ(printer.GetQueue().size(), 1);
    EXPECT_EQ(Printed(link), QByteArray(300, 'x') + "\r\n");
}

TEST_F(TicketSending, FastModeSendsLargePortionsAtOnce)
{
    LoadLines(100);
    printer.SetLargeBudget(true);
    printer.PrintOrder(SampleOrder().get(), nullptr);
    const QStringList queued = printer.GetQueue();
    const auto sleepsBefore = clock.sleeps().size();
    // The mark and 49 lines of 42 reach 2048; no wait between passes.
    EXPECT_EQ(printer.Flush(&link), 1 + 49 * 42);
    // 48 lines make 2016, still below 2048, so the 49th goes along. That leaves two of the 100
    // lines and the end mark for the third pass.
    EXPECT_EQ(printer.Flush(&link), 49 * 42);
    EXPECT_EQ(printer.Flush(&link), 2 * 42 + 1);
    EXPECT_EQ(clock.sleeps().size(), sleepsBefore);
    EXPECT_EQ(Printed(link), Expected(queued));
}

// The queue holds at most 10000 entries, and a ticket enters whole or not at all. The first takes
// 9993 + 2 = 9995; eight more copies would need ten entries and reach 10005, while three copies
// need five and fit exactly.
TEST_F(TicketSending, AFullQueueRefusesAWholeTicket)
{
    LoadLines(9993);
    printer.PrintOrder(SampleOrder(QStringLiteral("first")).get(), nullptr);
    ASSERT_EQ(printer.GetQueue().size(), 9995);

    LoadLines(8);
    printer.PrintOrder(SampleOrder(QStringLiteral("refused")).get(), nullptr);
    QStringList queue = printer.GetQueue();
    EXPECT_EQ(queue.size(), 9995);
    // The last entry is still the first ticket's end mark, so no part of the refused ticket got
    // in.
    EXPECT_EQ(queue.last(), QString(QChar(TicketEndMark)));
    EXPECT_TRUE(LogText().contains(QStringLiteral("ticket of order refused dropped"))) << LogText().toStdString();

    LoadLines(3);
    printer.PrintOrder(SampleOrder(QStringLiteral("fits")).get(), nullptr);
    queue = printer.GetQueue();
    EXPECT_EQ(queue.size(), 10000);
    EXPECT_EQ(queue[9995], QString(QChar(TicketStartMark)));
    EXPECT_TRUE(queue[9996].startsWith(QStringLiteral("fits")));
}

// A link that refuses every write from the n-th one on, until reconnected,
// which breaks it as a lost connection would.
class BreakingLink : public RecordingCellLink {
public:
    // Lets the given number of writes through and breaks the link at the next one.
    void BreakAfter(int writes) { m_allowed = writes; }

protected:
    int Send(const void* data, int length, int flags) override
    {
        // One refusal more than the retries makes every attempt at this write fail. The count then
        // drops to -1, which means no limit, so writes succeed again after the reconnect.
        // BreakAfter(1) runs 1, 0, refuse, -1.
        if (m_allowed == 0)
            RefuseWrites(CVX7Socket::kSendRetries + 1);
        if (m_allowed >= 0)
            --m_allowed;
        return RecordingCellLink::Send(data, length, flags);
    }

private:
    int m_allowed = -1;
};

// A broken pass must neither lose nor repeat text. Flush takes off the queue what went out, even
// within a line, so the next pass starts with the first unsent character.
TEST_F(TicketSending, AFailedPassResumesBehindWhatWentOut)
{
    BreakingLink breaking;
    ASSERT_TRUE(breaking.IsReady());
    Load(printer);
    printer.SetLargeBudget(true);
    printer.PrintOrder(SampleOrder().get(), nullptr);
    const QStringList queued = printer.GetQueue();

    // The first text piece goes out, the 00 byte behind it does not.
    breaking.BreakAfter(1);
    printer.Flush(&breaking);
    EXPECT_FALSE(breaking.IsUsable());
    EXPECT_EQ(breaking.FramesOf(ControllerCommand::PrinterPort1).size(), 1);
    // The start mark and the text before the 00 are gone; the rest of that line is now the front
    // entry.
    EXPECT_TRUE(printer.GetQueue().value(0).startsWith(QChar(NulPlaceholder)));

    ASSERT_TRUE(breaking.Reconnect());
    for (int pass = 0; pass < 10 && !printer.GetQueue().isEmpty(); ++pass)
        printer.Flush(&breaking);
    EXPECT_TRUE(printer.GetQueue().isEmpty());
    // The link keeps its frames across the reconnect, so this compares the output of both
    // connections together.
    EXPECT_EQ(Printed(breaking), Expected(queued));
}

// Passes the controller's printer reports to the printer, as the user mode
// does.
class PrinterStatusOwner : public FakeDevice {
public:
    explicit PrinterStatusOwner(CTicketPrinter& printer) : m_printer(printer) {}
    bool Refresh() override { return true; }
    void OnPrinterStatus(int port, int status) override
    {
        // Reports for other ports must not change this printer's status.
        if (port == m_printer.GetStatusPort())
            m_printer.SetStatus(status);
    }

private:
    CTicketPrinter& m_printer;
};

class TicketStatus : public TicketSending {
protected:
    void SetUp() override
    {
        TicketSending::SetUp();
        link.SetDevice(&owner);
        // Option 13 makes the printer wait for status reports; the tests above print without any.
        Load(printer, [](CVXSetting& s) { s.SetStationOptionBool(13, true); });
    }

    bool Report(int status)
    {
        link.Simulator().SendPrinterStatus(1, status);
        // The report arrives through the event loop, which qWaitFor keeps running. This wait takes
        // real time and leaves the fake clock where it is.
        return QTest::qWaitFor([&] { return printer.GetStatus() == status; }, kWaitLimitMs);
    }

    // Flushes every 200 ms for the given time, as the status thread does.
    void Run(std::chrono::milliseconds time)
    {
        for (auto passed = 0ms; passed < time; passed += 200ms) {
            printer.Flush(&link);
            clock.advance(200ms);
        }
    }

    PrinterStatusOwner owner{printer};
};

// Status 1 holds the ticket in the queue without dropping it. Run(5000ms) makes 25 passes but
// sends two to five status requests, so requests have their own interval. Status 0 then releases
// the ticket.
TEST_F(TicketStatus, PrintsOnlyOnceTheControllerReportsReady)
{
    EXPECT_EQ(printer.GetStatus(), CTicketPrinter::kStatusNotReported);
    ASSERT_TRUE(Report(1));
    printer.PrintOrder(SampleOrder().get(), nullptr);
    const QStringList queued = printer.GetQueue();
    Run(5000ms);
    const auto requests = link.FramesOf(ControllerCommand::PrinterStatus).size();
    EXPECT_GE(requests, 2);
    EXPECT_LE(requests, 5);
    EXPECT_TRUE(link.FramesOf(ControllerCommand::PrinterPort1).isEmpty());

    ASSERT_TRUE(Report(0));
    Run(10000ms);
    EXPECT_TRUE(printer.GetQueue().isEmpty());
    // This reads what the simulator received, which can lag behind what the link sent, hence the
    // wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return link.Simulator().PrinterOutput(1) == Expected(queued); }, kWaitLimitMs));
}

TEST_F(TicketStatus, ResetEmptiesTheQueue)
{
    printer.PrintOrder(SampleOrder().get(), nullptr);
    Run(2000ms);
    EXPECT_FALSE(printer.GetQueue().isEmpty()) << "nothing sent before a report";
    printer.ResetPrinter();
    EXPECT_TRUE(printer.GetQueue().isEmpty());
    EXPECT_EQ(printer.GetStatus(), CTicketPrinter::kStatusNotReported);
}

// An error that has lasted 31 minutes counts as expired: new tickets are dropped instead of queued
// and status requests stop. Only a new ready report opens the queue again.
TEST_F(TicketStatus, AnOldErrorDropsNewTicketsUntilReady)
{
    ASSERT_TRUE(Report(0));
    ASSERT_TRUE(Report(3));
    clock.advance(31min);
    EXPECT_TRUE(printer.IsErrorExpired());
    // Requests sent before the error expired must not count below.
    link.ClearFrames();
    printer.PrintOrder(SampleOrder().get(), nullptr);
    EXPECT_TRUE(printer.GetQueue().isEmpty());
    Run(3000ms);
    EXPECT_TRUE(link.FramesOf(ControllerCommand::PrinterStatus).isEmpty()) << "no requests while expired";

    ASSERT_TRUE(Report(0));
    printer.PrintOrder(SampleOrder().get(), nullptr);
    EXPECT_FALSE(printer.GetQueue().isEmpty());
}

} // namespace
