/*
 * Starts the application object once for each login setting and answer, with recorded dialogs in
 * place of real ones, and checks the start, the login question and the instance lock.
 */
#include "AppFakes.h"
#include "TempDirTest.h"

#include "app/RailviewApp.h"

using RailviewAppTest = TempDirTest;

TEST_F(RailviewAppTest, TheLoginDecidesWhetherTheProgramStarts)
{
    // Keeps the lock in the test's folder, apart from that of a railview already running on the
    // machine.
    qputenv("RAILVIEW_LOCK_FILE", path(QStringLiteral("instance.lock")).toLocal8Bit());
    struct Case {
        const char* name;
        QByteArray system;
        bool loginAnswer;
        bool asked;
        bool starts;
    };
    // With an empty System element the login's answer decides the start; ShowPass="0" skips the
    // question, so the last row starts despite its false answer.
    const Case cases[] = {
        {"login by default, confirmed", "", true, true, true},
        {"login by default, cancelled", "", false, true, false},
        {"no login", "ShowPass=\"0\"", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("zentabo.xml"), "<Setting Version=\"1.0.0.2\"><System " + c.system + "/></Setting>");
        CallList calls = NewCallList();
        auto dialogs = std::make_unique<RecordingDialogs>(calls);
        dialogs->loginResult = c.loginAnswer;
        CRailviewApp app(std::move(dialogs), [] { return RailviewDlgParts(); });
        EXPECT_EQ(app.InitInstance(), c.starts);
        EXPECT_EQ(calls->contains(QStringLiteral("Login")), c.asked);
        // The first start holds the lock until its end.
        EXPECT_TRUE(app.HoldsLock());
        // Needed after a cancelled login too, since the lock is held by then and the next case
        // uses the same file.
        app.ExitInstance();
        EXPECT_FALSE(app.HoldsLock());
    }
}
