// The real test console and About box as the main window opens them.
#include "ModalDriver.h"

#include "app/ProgramDialogs.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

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
        qobject_cast<QDialog*>(&about)->accept();
    });
    dialogs.RunAbout(&window);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(shown, QStringLiteral("Version: " RAILVIEW_VERSION));
}
