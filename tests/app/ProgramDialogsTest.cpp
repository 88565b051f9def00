// The real dialogs as the start-up and the main window open them.
#include "ModalDriver.h"

#include "app/ProgramDialogs.h"
#include "app/system/UsersStore.h"
#include "common/SysSetting.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A widget that is not a line edit reads as an empty text, just as an empty field does.
QString fieldText(QWidget& dialog, const char* name)
{
    auto* field = qobject_cast<QLineEdit*>(ModalDriver::Find(dialog, QString::fromLatin1(name)));
    return field ? field->text() : QString();
}

} // namespace

TEST(ProgramDialogsTest, TheConsoleStartsOnTheSelectedStationOrItsOwnDefaults)
{
    struct Case {
        const char* name;
        QString address;
        int port;
        QString shownAddress;
        QString shownPort;
    };
    // A station's address and port appear unchanged, while port 0 is not shown as such: with no
    // station selected the console offers 8888 and an empty address.
    const Case cases[] = {
        {"a station selected", QStringLiteral("10.0.0.7"), 9100, QStringLiteral("10.0.0.7"), QStringLiteral("9100")},
        {"the Default entry", QString(), 0, QString(), QStringLiteral("8888")},
    };
    QWidget window;
    ProgramDialogs dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString address;
        QString port;
        ModalDriver driver;
        // Queued before the dialog opens, because RunTestConsole returns only when the console is
        // closed. The step copies both fields out while the dialog still exists and then closes
        // it.
        driver.Then([&](QWidget& console) {
            address = fieldText(console, "address");
            port = fieldText(console, "port");
            ModalDriver::Click(console, QStringLiteral("ok"));
        });
        dialogs.RunTestConsole(&window, c.address, c.port);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(address, c.shownAddress);
        EXPECT_EQ(port, c.shownPort);
    }
}

TEST(ProgramDialogsTest, AboutShowsTheProgramsVersion)
{
    QWidget window;
    ProgramDialogs dialogs;
    QString shown;
    ModalDriver driver;
    driver.Then([&](QWidget& about) {
        if (auto* version = about.findChild<QLabel*>(QStringLiteral("version")))
            shown = version->text();
        // The step has to close the dialog itself, or the modal call below would not return.
        qobject_cast<QDialog*>(&about)->accept();
    });
    dialogs.RunAbout(&window);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(shown, QStringLiteral("Version: " RAILVIEW_VERSION));
}

TEST(ProgramDialogsTest, LoginAsksForTheFirstPasswordAndNeedsAScreen)
{
    QTemporaryDir folder;
    UsersStore::SetLocation(folder.filePath(QStringLiteral("users.json")));
    // The location is set through a static call and so outlasts this test; the guard resets it on
    // every way out, a failed check included.
    const auto restore = qScopeGuard([] { UsersStore::SetLocation(QString()); });

    // No step is queued yet, so this login must be turned down without opening a dialog.
    EXPECT_FALSE(ProgramDialogs(false).RunLogin()) << "nobody could answer it";
    ModalDriver driver;
    // The three queued steps answer the three RunLogin calls below in order. The first types the
    // new password into both fields, the second logs in with it through one field, and the third
    // cancels. The second works only because the first left the password in the users file.
    driver.Then([](QWidget& login) {
        ModalDriver::SetText(login, QStringLiteral("1108"), QStringLiteral("First-1"));
        ModalDriver::SetText(login, QStringLiteral("1109"), QStringLiteral("First-1"));
        ModalDriver::Click(login, QStringLiteral("1"));
    });
    driver.Then([](QWidget& login) {
        ModalDriver::SetText(login, QStringLiteral("1108"), QStringLiteral("First-1"));
        ModalDriver::Click(login, QStringLiteral("1"));
    });
    driver.Then([](QWidget& login) { ModalDriver::Click(login, QStringLiteral("2")); });
    ProgramDialogs dialogs;
    EXPECT_TRUE(dialogs.RunLogin());
    EXPECT_TRUE(dialogs.RunLogin());
    EXPECT_FALSE(dialogs.RunLogin()) << "cancelled";
    EXPECT_TRUE(driver.Finished());
}

TEST(ProgramDialogsTest, SystemSettingsCancelledChangeNothing)
{
    CSysSetting settings;
    // 7000 differs from the default of 6666, so a reset to the defaults would be noticed as well
    // as a change.
    settings.SetDsTcpPort(7000);
    ModalDriver driver;
    // The sheet gets an edit before it is cancelled; without one, unchanged settings would prove
    // little.
    driver.Then([](QWidget& sheet) {
        ModalDriver::SetText(sheet, QStringLiteral("1110"), QStringLiteral("81"));
        ModalDriver::Click(sheet, QStringLiteral("2"));
    });
    EXPECT_FALSE(ProgramDialogs().RunSystemSettings(settings));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(settings.GetDsTcpPort(), 7000);
}
