/*
 * Checks that settings lookups share one parsed copy of the settings file and still return current
 * values. The tests change the file either directly on disk or through CBaseSetting, then look up
 * a station address and, where it matters, compare the cache's parse count. They also cover the
 * OneVersion scope, which holds back changes made on disk, and the separation between a document
 * lent to a writer and those that readers hold. The last test shows that a notice waiting for a
 * person doesn't block other threads.
 */
#include "common/BaseSetting.h"
#include "common/Notifier.h"
#include "common/SettingsFileCache.h"
#include "common/VXSetting.h"
#include "common/XML.h"

#include "SettingsTestSupport.h"
#include "WaitLimit.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

using SettingsFileCacheTest = SettingsFileTest;

using namespace std::chrono_literals;

namespace {

// A notice that stays open until the test closes it, as a person may leave
// a message box.
class OpenNotice : public Notifier {
public:
    // Blocks the thread that reports until Close is called. The text is stored before m_shown is
    // set, so a test that has seen WaitShown succeed can read Text without a lock.
    void message(const QString& text) override
    {
        m_text = text;
        m_shown.set_value();
        m_closed.wait();
    }
    bool question(const QString&) override { return false; }

    bool WaitShown() { return m_shownFuture.wait_for(kWaitLimit) == std::future_status::ready; }
    // Works once per object, as does message: a promise throws when it is given a second value.
    void Close() { m_close.set_value(); }
    QString Text() const { return m_text; }

private:
    // The futures below are initialised from the promises, so each promise must stay declared
    // before its future.
    std::promise<void> m_shown;
    std::future<void> m_shownFuture = m_shown.get_future();
    std::promise<void> m_close;
    std::shared_future<void> m_closed = m_close.get_future().share();
    QString m_text;
};

// Looks an address up through the settings loader, so a call sees what the cache sees. A missing
// or unreadable file gives an empty text.
QString StationAddress(int station)
{
    CVXSetting::StationTexts addresses;
    CVXSetting::StationTexts ports;
    CVXSetting::LoadStationAddresses(addresses, ports, nullptr, nullptr);
    return addresses[station];
}

// The cache is one shared instance and its count runs on from test to test, so tests compare two
// readings instead of expecting a fixed number.
int Parses()
{
    return SettingsFileCache::Instance().ParseCount();
}

} // namespace

// Each change is made right after a lookup, faster than file times tick.
TEST_F(SettingsFileCacheTest, AChangeOnDiskIsSeenAtTheNextLookup)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* address;
    };
    // The cases run in this order on one file, each starting from what the one before left. The
    // first changes a single digit, so the file's size can't give the change away.
    const std::vector<Case> cases = {
        {"rewritten in place, same size",
         [&] { writeSettings("<VX0 StnIp=\"10.0.0.2\"/>"); }, "10.0.0.2"},
        {"rewritten with another size",
         [&] { writeSettings("<VX0 StnIp=\"10.0.0.33\"/>"); }, "10.0.0.33"},
        {"replaced by another file",
         [&] {
             // QFile::rename doesn't overwrite an existing file, so the old one has to be removed
             // first.
             writeFile("other.xml", "<Setting><VX0 StnIp=\"10.0.0.44\"/></Setting>");
             QFile::remove(path(kFile));
             QFile::rename(path("other.xml"), path(kFile));
         },
         "10.0.0.44"},
        {"removed", [&] { QFile::remove(path(kFile)); }, ""},
        {"written again", [&] { writeSettings("<VX0 StnIp=\"10.0.0.5\"/>"); }, "10.0.0.5"},
    };
    writeSettings("<VX0 StnIp=\"10.0.0.1\"/>");
    // This lookup loads the first version; without it the first case would find nothing outdated
    // to replace.
    ASSERT_EQ(StationAddress(0), "10.0.0.1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(StationAddress(0), c.address);
    }
}

TEST_F(SettingsFileCacheTest, ASaveThroughTheProgramIsSeenAtTheNextLookup)
{
    writeSettings("<VX3 StnIp=\"10.0.0.1\"/>");
    ASSERT_EQ(StationAddress(3), "10.0.0.1");
    ASSERT_TRUE(CBaseSetting::WriteSettingsFile(
        [](CXML& xml) { CVXSetting::PutStationText(xml, 3, QStringLiteral("StnIp"), QStringLiteral("10.0.0.9"), false); }));
    EXPECT_EQ(StationAddress(3), "10.0.0.9");
}

TEST_F(SettingsFileCacheTest, OneVersionScopeReadsOneVersionButSeesTheProgramsSaves)
{
    writeSettings("<VX0 StnIp=\"10.0.0.1\"/>");
    {
        SettingsFileCache::OneVersion oneVersion;
        ASSERT_EQ(StationAddress(0), "10.0.0.1");
        const int before = Parses();
        writeSettings("<VX0 StnIp=\"10.0.0.2\"/>");
        EXPECT_EQ(StationAddress(0), "10.0.0.1") << "one version inside the scope";
        EXPECT_EQ(Parses(), before);
        ASSERT_TRUE(CBaseSetting::WriteSettingsFile(
            [](CXML& xml) { CVXSetting::PutStationText(xml, 0, QStringLiteral("StnIp"), QStringLiteral("10.0.0.9"), false); }));
        EXPECT_EQ(StationAddress(0), "10.0.0.9") << "a save through the program shows at once";
        writeSettings("<VX0 StnIp=\"10.0.0.3\"/>");
    }
    EXPECT_EQ(StationAddress(0), "10.0.0.3") << "a change on disk shows after the scope";
}

// Readers create the elements they enter and writers change values before
// saving; neither may show in what another reader is lent.
TEST_F(SettingsFileCacheTest, ChangesToALentDocumentStayWithIt)
{
    writeSettings("<Default Keep=\"d\"/><VX1 StnIp=\"10.0.0.1\" Gone=\"x\"><Name>a</Name></VX1>");
    CXML writer;
    ASSERT_TRUE(CBaseSetting::OpenSettingsFile(writer));
    ASSERT_TRUE(CVXSetting::EnterStationElement(writer, 1));
    // Keeps the position on VX1. Entering the user element below moves the cursor to VX5 and
    // creates what is missing, so the changes to VX1 have to come before it.
    writer.SaveCursor();
    EXPECT_TRUE(CVXSetting::WriteText(writer, QStringLiteral("StnIp"), QStringLiteral("10.0.0.7")));
    EXPECT_TRUE(writer.SetChildText(QStringLiteral("Name"), QStringLiteral("b")));
    EXPECT_TRUE(writer.RemoveAttribute(QStringLiteral("Gone")));
    ASSERT_TRUE(CVXSetting::EnterUserElement(writer, 5, SettingUserIndex::B));
    EXPECT_TRUE(writer.AddTextChild(QStringLiteral("Extra"), QStringLiteral("e")));

    // The writer keeps working on its own copy, positions included.
    writer.RestoreCursor();
    EXPECT_EQ(CVXSetting::ReadText(writer, QStringLiteral("StnIp"), QString()), "10.0.0.7");
    EXPECT_EQ(CVXSetting::GetUserText(writer, 5, SettingUserIndex::B, QStringLiteral("Extra"), QString(), false), "e");

    // Opened while the writer still holds unsaved changes, so one of them showing up here would
    // mean that both share a document.
    CXML reader;
    ASSERT_TRUE(CBaseSetting::OpenSettingsFile(reader));
    reader.GoToRoot();
    // EnterChild finds without creating, unlike the Enter functions used on the writer, so it can
    // prove that VX5 isn't there.
    EXPECT_FALSE(reader.EnterChild(QStringLiteral("VX5")));
    ASSERT_TRUE(reader.EnterChild(QStringLiteral("VX1")));
    EXPECT_EQ(CVXSetting::ReadText(reader, QStringLiteral("StnIp"), QString()), "10.0.0.1");
    // ReadText finds a value kept as a child element, as here, as well as one kept as an
    // attribute, such as StnIp.
    EXPECT_EQ(CVXSetting::ReadText(reader, QStringLiteral("Name"), QString()), "a");
    EXPECT_EQ(CVXSetting::ReadText(reader, QStringLiteral("Gone"), QString()), "x");
    EXPECT_EQ(StationAddress(1), "10.0.0.1");
    EXPECT_FALSE(has("Setting", "VX5"));

    // Saved, the writer's copy is what every later reader gets.
    ASSERT_TRUE(CBaseSetting::SaveSettingsFile(writer));
    EXPECT_EQ(StationAddress(1), "10.0.0.7");
    EXPECT_TRUE(has("Setting/VX5/UserB", "Extra"));
}

TEST_F(SettingsFileCacheTest, EveryLoaderOfEveryStationSharesOneParse)
{
    QString body = QStringLiteral("<Default StnPort=\"9000\" UserMode=\"1\"/>");
    for (int station = 0; station < CVXSetting::kStationCount; ++station)
        body += QStringLiteral("<VX%1 StnIp=\"10.0.%2.%3\"/>").arg(station).arg(station / 100).arg(station % 100);
    writeSettings(body);
    const int before = Parses();
    for (int station = 0; station < CVXSetting::kStationCount; ++station) {
        CVXSetting setting;
        setting.Load(station, SettingUserIndex::A, nullptr, true);
        CVXSetting::BumpBarKeys keys;
        // The remainder keeps the type within the known bump bar types however many stations there
        // are.
        CVXSetting::LoadBumpBarKeys(station % CVXSetting::kBumpBarTypeCount, keys);
        QStringList names;
        CVXSetting::LoadOrderStatusNames(names);
        CVXSetting::GetTicketPrinterWidth(0);
        ASSERT_EQ(setting.GetStationIp(),
                  QStringLiteral("10.0.%1.%2").arg(station / 100).arg(station % 100));
    }
    EXPECT_EQ(Parses() - before, 1);
}

// A writer is given the parsed file itself when nobody else reads it, and
// a copy while a reader holds it: the reader keeps what it read.
TEST_F(SettingsFileCacheTest, AWriterNeverChangesWhatAReaderHolds)
{
    writeSettings("<VX2 StnIp=\"10.0.0.1\"/>");
    for (const bool readerOpen : {true, false}) {
        SCOPED_TRACE(readerOpen ? "a reader holds the document" : "nobody reads it");
        const QString before = StationAddress(2);
        CXML reader;
        ASSERT_TRUE(CBaseSetting::OpenSettingsFile(reader));
        if (!readerOpen)
            reader.Close();
        const QString next = before + QStringLiteral("0");
        ASSERT_TRUE(CBaseSetting::WriteSettingsFile(
            [&next](CXML& xml) { CVXSetting::PutStationText(xml, 2, QStringLiteral("StnIp"), next, false); }));
        if (readerOpen) {
            // The reader enters the station only after the save, so a document changed underneath
            // it would show the new address here.
            ASSERT_TRUE(CVXSetting::EnterStationElement(reader, 2));
            EXPECT_EQ(CVXSetting::ReadText(reader, QStringLiteral("StnIp"), QString()), before);
        }
        EXPECT_EQ(StationAddress(2), next);
    }
}

// An unreadable file is kept aside with a notice; while the notice waits
// for a person, another thread reads the settings all the same.
TEST_F(SettingsFileCacheTest, ANoticeLeftOpenHoldsUpNoOtherReader)
{
    // The text breaks off inside a tag, so parsing fails and the lookup has to raise the notice.
    writeFile(kFile, "<Setting><VX0 StnIp=\"10.0.0.1\"");
    OpenNotice notice;
    ScopedNotifier shown(notice);
    std::thread first([] { StationAddress(0); });
    ASSERT_TRUE(notice.WaitShown());
    // The async policy gives the lookup its own thread at once. A deferred call would not start,
    // and the timed wait would report it as not ready.
    auto other = std::async(std::launch::async, [] { return StationAddress(0); });
    const bool otherRead = other.wait_for(kWaitLimit) == std::future_status::ready;
    // Closed before the result is checked: the first thread is still blocked inside message, and
    // join would wait forever without this.
    notice.Close();
    first.join();
    EXPECT_TRUE(otherRead);
    // The bad file has been moved aside by now, so the second reader finds no address instead of
    // failing.
    EXPECT_EQ(other.get(), QString());
    EXPECT_TRUE(notice.Text().contains(QStringLiteral(".bad-"))) << notice.Text().toStdString();
}
