/*
 * Drives the system setting sheet through its real controls, found by numeric id, and checks what
 * reaches the CSysSetting behind it. The fixture writes a settings file and three language files,
 * loads the settings and takes a snapshot; after OK a second snapshot shows which keys changed.
 * Message boxes, folder dialogs and the attribute chooser are answered by scripts, so no test
 * waits for a person. Most checks stay in memory, and the file is compared only in the tests that
 * run the sheet modally.
 */
#include "TempDirTest.h"

// GCC 12 takes the script's moved-from optional for uninitialised; clang
// has no such warning and would warn about the switch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "ScriptedFilePicker.h"
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#include "LanguageFile.h"
#include "ModalDriver.h"
#include "ScriptedPrompts.h"
#include "app/system/PropSheetSys.h"
#include "app/system/PropSysGeneral.h"
#include "app/system/PropSysLog.h"
#include "app/system/PropSysTnode.h"
#include "common/SysSetting.h"
#include "widgets/ButtonST.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <map>

namespace {

using Snapshot = std::map<QString, QString>;

// Every system value and option of a settings object, by key.
Snapshot snapshot(const CSysSetting& setting)
{
    // Named values and numbered options share one map. It sorts by text, so digits come before
    // letters: "1001" stands ahead of "DsType" in the expected lists.
    Snapshot values;
    for (int value = 0; value < int(SysValue::Count); ++value)
        values[QString::fromLatin1(SysValueDescriptor(SysValue(value)).key)] = setting.GetText(SysValue(value));
    for (const SettingOption& option : SysOptionTable())
        values[QString::number(option.id)] = QString::number(setting.GetOption(option.id, -999));
    return values;
}

// The keys whose values differ.
QStringList changedKeys(const Snapshot& before, const Snapshot& after)
{
    // Both snapshots are built from the same two tables and so hold the same keys; at() would
    // throw for a key that before lacks.
    QStringList keys;
    for (const auto& [key, value] : after) {
        if (before.at(key) != value)
            keys << key;
    }
    return keys;
}

class PropSheetSysTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The files must exist before Load() and before a page lists the languages. The snapshot
        // follows Load(), so defaults that the file does not give belong to the baseline and do
        // not count as changes.
        writeFile("zentabo.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Setting Version=\"1.0.0.2\"><System "
                  "DBPath=\"/srv/orders\" LanFN=\"b.xml\" LogKeep=\"9\" TNODEBC=\"cards\" DsTcpPort=\"7000\" "
                  "ShowPass=\"1\"/></Setting>\n");
        writeFile("Language/b.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language Name=\"Bravo\"/>");
        writeFile("Language/a.xml", LanguageFile(""));
        writeFile("Language/c.xml", "<NoLanguage/>");
        setting.Load();
        before = snapshot(setting);
        sheet.SetSetting(&setting);
        // Replaces the attribute dialog: notes the call as "attribute/mode" and returns a fixed
        // value that a test can look for in the stored option.
        sheet.SetAttributeChooser([this](int attribute, int mode) {
            chooserCalls << QStringLiteral("%1/%2").arg(attribute).arg(mode);
            return 0x1234;
        });
    }

    template <typename Control>
    static Control* control(QWidget* page, int id)
    {
        // Each control carries its id as object name. The check is an EXPECT because ASSERT cannot
        // be used in a function that returns a value.
        auto* found = page->findChild<Control*>(QString::number(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    QLineEdit* portEdit() { return control<QLineEdit>(sheet.General(), 1110); }
    QLineEdit* keepDaysEdit() { return control<QLineEdit>(sheet.Log(), 1107); }
    // Compares the settings in memory with those loaded in SetUp; nothing has to be saved for it.
    QStringList changed() { return changedKeys(before, snapshot(setting)); }
    bool pressOk()
    {
        sheet.OnOK();
        return sheet.result() == QDialog::Accepted;
    }

    ScriptedPrompts prompts;
    ScopedPrompts scopedPrompts{prompts};
    ScriptedFilePicker picker;
    ScopedFilePicker scopedPicker{picker};
    // The sheet keeps a pointer to setting and is declared after it, so it is destroyed first.
    CSysSetting setting;
    Snapshot before;
    CPropSheetSys sheet{QStringLiteral("System setting")};
    QStringList chooserCalls;
};

} // namespace

TEST_F(PropSheetSysTest, TabsCarryTheTableCaptions)
{
    EXPECT_EQ(sheet.Captions(), (QStringList{"General", "Log && Order Properties", "Kitchen_tNode"}));
    EXPECT_EQ(sheet.findChild<QTabWidget*>()->tabText(1), "Log && Order Properties");
}

TEST_F(PropSheetSysTest, UntouchedPagesStoreWhatTheyShowed)
{
    // Opens all three pages, so that each one takes part in OK; PagesNeverOpenedWriteNothing
    // covers the pages left closed.
    for (int page = 0; page < 3; ++page)
        sheet.OpenPage(page);
    EXPECT_EQ(portEdit()->text(), "7000");
    EXPECT_EQ(keepDaysEdit()->text(), "9");
    ASSERT_TRUE(pressOk());
    // Defaults the file lacked stay as they were; only the unreachable
    // station default "None" is the same -1.
    EXPECT_EQ(changed(), QStringList{});
}

TEST_F(PropSheetSysTest, PortTextsAndDefaultStation)
{
    // station is the row chosen in the list, and the stored number is one less because row 0 means
    // no station: row 0 gives -1, row 6 gives 5 and row 200 gives 199. For the port, leading
    // digits are enough ("80a" gives 80) and an empty field gives 6666.
    struct Case {
        const char* name;
        QString port;
        int station;
        int storedPort;
        int storedStation;
    };
    const Case cases[] = {
        {"trailing letters", "80a", 0, 80, -1},
        {"empty", "", 6, 6666, 5},
        {"highest", "65535", 200, 65535, 199},
    };
    for (const Case& c : cases) {
        // Settings and sheet are new for each case, so a port or station stored by one case cannot
        // show up in the next.
        CSysSetting own;
        own.Load();
        CPropSheetSys page(QStringLiteral("System setting"));
        page.SetSetting(&own);
        page.OpenPage(0);
        control<QLineEdit>(page.General(), 1110)->setText(c.port);
        control<QComboBox>(page.General(), 1403)->setCurrentIndex(c.station);
        page.OnOK();
        EXPECT_EQ(page.result(), QDialog::Accepted) << c.name;
        EXPECT_EQ(own.GetDsTcpPort(), c.storedPort) << c.name;
        // The -999 passed here equals none of the expected stations, so it cannot pass for a
        // stored -1.
        EXPECT_EQ(own.GetOption(SysOptDefSt, -999), c.storedStation) << c.name;
    }
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(PropSheetSysTest, BadNumbersKeepTheSheetOpenAndStoreNothing)
{
    struct Case {
        const char* name;
        QString port;
        QString keepDays;
    };
    const Case cases[] = {
        {"keep days -3", "7000", "-3"},
        {"keep days empty", "7000", ""},
        {"port 70000", "70000", "9"},
        {"port 0", "0", "9"},
        {"port without a number", "x", "9"},
    };
    for (const Case& c : cases) {
        // A prompt script for this case alone hides the fixture's, so exactly one message is
        // expected each time. The sheet itself is shared, as no case may close it.
        ScriptedPrompts own;
        ScopedPrompts scoped(own);
        sheet.OpenPage(0);
        sheet.OpenPage(1);
        portEdit()->setText(c.port);
        keepDaysEdit()->setText(c.keepDays);
        // A valid edit beside the bad number. It must not be stored either, which requires every
        // opened page to be checked before the first one writes.
        control<QCheckBox>(sheet.General(), 31010)->setChecked(true);
        EXPECT_FALSE(pressOk()) << c.name;
        EXPECT_EQ(own.texts(), QStringList{"Please input a valid numeric string."}) << c.name;
        EXPECT_EQ(changed(), QStringList{}) << c.name;
    }
}

TEST_F(PropSheetSysTest, EditedValuesOfEveryPage)
{
    sheet.OpenPage(0);
    control<QRadioButton>(sheet.General(), 1008)->setChecked(true);
    control<QCheckBox>(sheet.General(), 1402)->setChecked(true);
    // Answers are used in the order of the clicks: button 1164 receives the folder, and button
    // 1016 receives the empty optional, which stands for a cancelled dialog.
    picker.Then(QStringLiteral("/srv/status"));
    picker.Then(std::nullopt);
    control<QPushButton>(sheet.General(), 1164)->click();
    control<QPushButton>(sheet.General(), 1016)->click();
    sheet.OpenPage(1);
    control<QRadioButton>(sheet.Log(), 1167)->setChecked(true);
    control<QComboBox>(sheet.Log(), 8133)->setCurrentIndex(32);
    control<QPushButton>(sheet.Log(), 8134)->click();
    sheet.OpenPage(2);
    picker.Then(QStringLiteral("/srv/training"));
    control<QPushButton>(sheet.Tnode(), 1380)->click();
    ASSERT_TRUE(pressOk());

    // DBPath is missing from the list because its pick was cancelled. The row chosen in list 8133
    // is stored as it is, 32 for row 32, without the shift that the station list has.
    EXPECT_EQ(changed(), (QStringList{"1001", "1003", "1005", "DsType", "LogInfo", "MsgPath", "TNODETG"}));
    EXPECT_EQ(setting.GetMsgPath(), "/srv/status");
    EXPECT_EQ(setting.GetDBPath(), "/srv/orders") << "a cancelled pick keeps the folder";
    EXPECT_EQ(setting.GetOption(SysOptUPTSOC, 0), 32);
    EXPECT_EQ(setting.GetOption(SysOptUPTDA, 0), 0x1234);
    EXPECT_EQ(chooserCalls, QStringList{QString::number(61161) + "/0"});
    EXPECT_EQ(setting.GetText(SysValue::TnodeTg), "/srv/training");
    // Requests are kept in click order: 0 is the status folder, 1 the cancelled database folder,
    // which started from the folder already set.
    EXPECT_EQ(picker.folderRequests()[0].caption, "Select Order Status folder:");
    EXPECT_EQ(picker.folderRequests()[1].start, "/srv/orders");
}

TEST_F(PropSheetSysTest, PagesNeverOpenedWriteNothing)
{
    sheet.OpenPage(0);
    // Only the first page is opened and edited. The other two must leave the file's 9 and "cards"
    // in place instead of writing blank controls over them.
    control<QCheckBox>(sheet.General(), 31012)->setChecked(true);
    ASSERT_TRUE(pressOk());
    EXPECT_EQ(changed(), QStringList{"MinSt"});
    EXPECT_EQ(setting.GetLogKeep(), 9);
    EXPECT_EQ(setting.GetText(SysValue::TnodeBc), "cards");
}

TEST_F(PropSheetSysTest, LanguageListIsSortedAndRestartIsSaidOnEveryChange)
{
    sheet.OpenPage(0);
    EXPECT_EQ(sheet.General()->LanguageFiles(), (QStringList{"a.xml", "b.xml", "c.xml"}));
    auto* list = control<QComboBox>(sheet.General(), 1385);
    // LanFN is b.xml, which is second in the sorted list. The third file has another root element,
    // so it is listed with an empty name.
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(list->itemText(1), "Bravo");
    EXPECT_EQ(list->itemText(2), "") << "no language file";

    // Each choice is compared with the one before it, not with the stored file. Starting from row
    // 1, the steps 1, 0, 0, 1, 2 give no message, one, none, one, one: three in all, although the
    // fourth step returns to the stored language.
    for (int choice : {1, 0, 0, 1, 2})
        sheet.General()->OnLanguageChosen(choice);
    EXPECT_EQ(prompts.texts(), QStringList(3, CPropSysGeneral::RestartText()));
    EXPECT_EQ(control<QLabel>(sheet.General(), 1386)->text(), "c.xml");
    ASSERT_TRUE(pressOk());
    EXPECT_EQ(setting.GetLanFN(), "c.xml");
}

TEST_F(PropSheetSysTest, FileNameThatLeavesTheLanguageFolderIsRefused)
{
    // Set before the page opens, so the page meets a name that is not in its list. No row is
    // selected, and OK then stores an empty name in place of the path.
    setting.SetLanFN(QStringLiteral("../secret.xml"));
    sheet.OpenPage(0);
    EXPECT_EQ(control<QComboBox>(sheet.General(), 1385)->currentIndex(), -1);
    ASSERT_TRUE(pressOk());
    EXPECT_EQ(setting.GetLanFN(), "");
}

TEST_F(PropSheetSysTest, RestartOptionsWarnOnlyWhenChanged)
{
    sheet.OpenPage(1);
    auto* showing = control<QComboBox>(sheet.Log(), 8136);
    control<QCheckBox>(sheet.Log(), 10949)->click();
    control<QCheckBox>(sheet.Log(), 10949)->click();
    // The handler is called directly four times in this test, yet only three warnings are expected
    // overall, so a call alone must not be enough to warn. Choosing row 2 a second time leaves the
    // list as it was.
    sheet.Log()->OnRestartOptionChanged();
    showing->setCurrentIndex(2);
    sheet.Log()->OnRestartOptionChanged();
    showing->setCurrentIndex(2);
    sheet.Log()->OnRestartOptionChanged();
    control<QComboBox>(sheet.Log(), 8135)->setCurrentIndex(1);
    sheet.Log()->OnRestartOptionChanged();
    EXPECT_EQ(prompts.texts(), QStringList(3, "KDS must be restarted to change this option"));
    EXPECT_EQ(prompts.asked()[0].caption, "Warning");
}

TEST_F(PropSheetSysTest, CancelLeavesTheFileAlone)
{
    const QByteArray file = readFile("zentabo.xml");
    ModalDriver driver;
    // Queued before ShowSheet(), which does not return until the dialog closes. Button "2" cancels
    // and button "1", used in the next test, is OK.
    driver.Then([](QWidget& dialog) {
        ModalDriver::SetText(dialog, "1110", "81");
        ModalDriver::Click(dialog, "2");
    });
    // As the main window runs it: saved only after OK.
    if (sheet.ShowSheet() == QDialog::Accepted)
        setting.Save();
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(readFile("zentabo.xml"), file);
}

TEST_F(PropSheetSysTest, OkRoundTripThroughTheFile)
{
    ModalDriver driver;
    driver.Then([](QWidget& dialog) {
        ModalDriver::SetText(dialog, "1110", "80a");
        ModalDriver::Click(dialog, "1");
    });
    ASSERT_EQ(sheet.ShowSheet(), QDialog::Accepted);
    ASSERT_TRUE(setting.Save());
    // Read back into a fresh object, so the values come from the file and not from memory. A
    // difference in the port alone shows that saving and loading kept all the other values.
    CSysSetting stored;
    stored.Load();
    EXPECT_EQ(changedKeys(before, snapshot(stored)), QStringList{"DsTcpPort"});
    EXPECT_EQ(stored.GetDsTcpPort(), 80);
}

TEST_F(PropSheetSysTest, LeavingTheDaysFieldWarnsAndKeepsTheText)
{
    sheet.OpenPage(1);
    for (const char* typed : {"12", "-3", "1x"}) {
        keepDaysEdit()->setText(typed);
        // The event is sent straight to the field, so the test does not depend on a window having
        // the focus. "12" passes silently, while "-3" and "1x" bring one warning each; trailing
        // letters are refused here, unlike in the port field.
        QFocusEvent leave(QEvent::FocusOut);
        QCoreApplication::sendEvent(keepDaysEdit(), &leave);
        EXPECT_EQ(keepDaysEdit()->text(), typed);
    }
    EXPECT_EQ(prompts.texts(), QStringList(2, "Please input a valid numeric string."));
}
