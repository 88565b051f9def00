/*
 * Opens the station property sheet modally on settings read from an XML file and checks its pages
 * from inside the running sheet. Each test writes the file if it needs one and passes a step to
 * runSheet, which loads the setting, shows the sheet, runs the step and presses OK or Cancel.
 * Pages write to the shared setting object on OK, so saved values are checked after runSheet has
 * returned. The last test leaves the sheet out and connects two per-user dialogs directly, to
 * follow a copy between tabs.
 */
#include "settingslib/KDSPropSheet.h"

#include "common/VXSetting.h"
#include "settingslib/DlgKeyAssignment.h"
#include "settingslib/DlgOrderSetting.h"
#include "settingslib/DlgScreenSetting.h"
#include "settingslib/DlgSummarySetting.h"
#include "settingslib/PParkedPage.h"
#include "settingslib/PPFilterBar.h"
#include "settingslib/PPTicketPrtr.h"
#include "settingslib/UserTabPages.h"
#include "settingslib/VXPPIp.h"
#include "settingslib/VXPPKey.h"
#include "widgets/TabCtrlEx.h"

#include "ModalDriver.h"
#include "TempDirTest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The order matters: entry i is compared with tree row i, and the same index is used to fetch the
// page.
const QStringList kTreeTexts = {"IP and Screen Mode", "Filters and Status Bar", "Ticket Printer",
                                "Main Screen Property", "Order Property", "Bump off", "Summary",
                                "Bump Bar Key Assignment", "Parked orders & Icons"};

class KDSPropSheetTest : public TempDirTest {
protected:
    // Must run before runSheet, which loads the file. The body holds one element per station, such
    // as VX2 for station 2.
    void writeSettings(const QByteArray& body) const
    {
        writeFile("zentabo.xml", "<Setting Version=\"1.0.0.2\">" + body + "</Setting>");
    }

    // Loads the station, runs its sheet with the step inside, then presses
    // OK or Cancel; the sheet's result.
    int runSheet(int station, const std::function<void(CKDSPropSheet&)>& step, bool ok = true)
    {
        setting.Load(station, SettingUserIndex::A, nullptr, true);
        CKDSPropSheet sheet(QStringLiteral("sheet"));
        sheet.SetSetting(&setting);
        // Queued before the sheet opens, because SetUserCount doesn't return until the sheet is
        // closed. The step therefore runs while the sheet and the captured references are still
        // alive.
        driver.Then([&](QWidget&) {
            // A failed ASSERT inside a step leaves only the step. The click below still happens,
            // so the sheet closes and the test can't hang.
            step(sheet);
            ModalDriver::Click(sheet, ok ? "1" : "2");
        });
        // Any user mode other than 0 means two users. The result equals the id of the button
        // pressed, 1 for OK and 2 for Cancel.
        return sheet.SetUserCount(setting.GetUserMode() != 0 ? 2 : 1, true);
    }

    // The pages that hold one tab per user. The key and parked pages keep a single dialog for both
    // users and are checked separately.
    static QList<CUserTabPage*> tabPages(const CKDSPropSheet& sheet)
    {
        return {sheet.GetScreenPage(), sheet.GetOrderPage(), sheet.GetBumpingPage(), sheet.GetSummaryPage()};
    }

    static QStringList tabTexts(CUserTabPage& page)
    {
        QStringList texts;
        for (int i = 0; i < page.GetTabCtrl()->count(); ++i)
            texts << page.GetTabCtrl()->tabText(i);
        return texts;
    }

    // The tab must exist, because the dialog found for it is used without a check.
    static QPushButton* copyButton(CUserTabPage& page, int tab)
    {
        return page.GetUserDialog(tab)->findChild<QPushButton*>("8138");
    }

    // Belongs to the fixture and not to runSheet, so it outlives the sheet and still holds the
    // saved values afterwards.
    CVXSetting setting;
    ModalDriver driver;
};

} // namespace

TEST_F(KDSPropSheetTest, OneUserStationShowsTheNinePagesWithOneTabEach)
{
    writeSettings("<VX2><StnIp>10.0.0.2</StnIp><UserMode>0</UserMode></VX2>");
    EXPECT_EQ(runSheet(2, [&](CKDSPropSheet& sheet) {
        QTreeWidget* tree = sheet.GetTree();
        ASSERT_EQ(tree->topLevelItemCount(), 9);
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(tree->topLevelItem(i)->text(0), kTreeTexts.at(i));
            EXPECT_FALSE(tree->topLevelItem(i)->icon(0).isNull());
            EXPECT_TRUE(sheet.GetPage(i)->HasWindow()) << "every page opens with the sheet";
        }
        // The tree widget's own sizeHintForColumn is protected, while the one in QAbstractItemView
        // is public, so the call goes through the base class.
        const QAbstractItemView* view = tree;
        EXPECT_GE(tree->width(), 170);
        EXPECT_GE(tree->width(), view->sizeHintForColumn(0)) << "the longest page name fits";
        EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
        for (CUserTabPage* page : tabPages(sheet)) {
            EXPECT_EQ(tabTexts(*page), QStringList({"Screen 1"}));
            // isHidden asks whether the button itself was hidden. isVisible would be false for any
            // button on a page that isn't in front, and so would prove nothing.
            EXPECT_TRUE(copyButton(*page, 0)->isHidden());
        }
        EXPECT_NE(sheet.GetKeyPage()->GetKeyDialog(), nullptr);
        EXPECT_NE(sheet.GetParkedPage()->GetParkedDialog(), nullptr);
    }), 1);
}

TEST_F(KDSPropSheetTest, TwoUserStationShowsTwoTabsWithCopyButtons)
{
    writeSettings("<VX2><UserMode>1</UserMode></VX2>");
    EXPECT_EQ(runSheet(2, [&](CKDSPropSheet& sheet) {
        for (CUserTabPage* page : tabPages(sheet)) {
            EXPECT_EQ(tabTexts(*page), QStringList({"Screen 1", "Screen 2"}));
            // Each button names the other screen: the first tab copies from screen 2, the second
            // from screen 1.
            EXPECT_EQ(copyButton(*page, 0)->text(), "Copy setting from screen 2");
            EXPECT_EQ(copyButton(*page, 1)->text(), "Copy setting from screen 1");
            EXPECT_FALSE(copyButton(*page, 0)->isHidden());
            EXPECT_EQ(page->GetUserDialog(1)->GetUserIndex(), SettingUserIndex::B);
        }
        auto* order = static_cast<CDlgOrderSetting*>(sheet.GetOrderPage()->GetUserDialog(0));
        EXPECT_TRUE(order->IsFirstOfTwoTabs());
        EXPECT_EQ(sheet.GetKeyPage()->findChildren<CDlgKeyAssignment*>().size(), 1);
        EXPECT_EQ(sheet.GetParkedPage()->findChildren<CUserSettingDlg*>().size(), 1);
    }), 1);
}

TEST_F(KDSPropSheetTest, ScreenModeRadiosAddAndRemoveTheSecondTab)
{
    writeSettings("<VX2><UserMode>0</UserMode></VX2>");
    EXPECT_EQ(runSheet(2, [&](CKDSPropSheet& sheet) {
        // The click adds the second tab at once, while the sheet is open. The other radio removes
        // it again, and as the last choice it is what OK saves: user mode 0.
        qobject_cast<QAbstractButton*>(ModalDriver::Find(sheet, "11317"))->click();
        for (CUserTabPage* page : tabPages(sheet)) {
            EXPECT_EQ(page->GetUserCount(), 2);
            EXPECT_FALSE(copyButton(*page, 0)->isHidden()) << "shown again once there are two tabs";
        }
        qobject_cast<QAbstractButton*>(ModalDriver::Find(sheet, "11316"))->click();
        for (CUserTabPage* page : tabPages(sheet)) {
            EXPECT_EQ(page->GetUserCount(), 1);
            EXPECT_TRUE(copyButton(*page, 0)->isHidden());
        }
        // Adding and removing tabs must not create a second key or parked dialog.
        EXPECT_EQ(sheet.GetKeyPage()->findChildren<CDlgKeyAssignment*>().size(), 1);
        EXPECT_EQ(sheet.GetParkedPage()->findChildren<CUserSettingDlg*>().size(), 1);
    }), 1);
    EXPECT_EQ(setting.GetUserMode(), 0);
}

TEST_F(KDSPropSheetTest, DefaultSettingsChangeNoTabsAndKeepTheAddressDisabled)
{
    // Station -1 stands for the default settings. The radio still works and OK saves user mode 1,
    // but the tabs stay at one per page.
    EXPECT_EQ(runSheet(-1, [&](CKDSPropSheet& sheet) {
        EXPECT_FALSE(ModalDriver::Find(sheet, "8004")->isEnabled());
        qobject_cast<QAbstractButton*>(ModalDriver::Find(sheet, "11317"))->click();
        for (CUserTabPage* page : tabPages(sheet))
            EXPECT_EQ(page->GetUserCount(), 1);
        EXPECT_TRUE(ModalDriver::Find(sheet, "1061")->isEnabled()) << "the split controls follow the radios";
    }), 1);
    EXPECT_EQ(setting.GetUserMode(), 1);
}

TEST_F(KDSPropSheetTest, DeviceTypeReachesTheFourPagesThatUseIt)
{
    writeSettings("<VX2><UserMode>1</UserMode></VX2>");
    EXPECT_EQ(runSheet(2, [&](CKDSPropSheet& sheet) {
        qobject_cast<QComboBox*>(ModalDriver::Find(sheet, "8007"))->setCurrentIndex(2);
        EXPECT_EQ(sheet.GetFilterPage()->GetDeviceType(), 2);
        EXPECT_EQ(sheet.GetTicketPage()->GetDeviceType(), 2);
        // Both users' dialogs must learn the new type, so every tab is visited and not just the
        // front one.
        sheet.GetScreenPage()->ForEachDialog([](CUserSettingDlg& dialog) {
            EXPECT_EQ(static_cast<CDlgScreenSetting&>(dialog).GetDeviceType(), 2);
        });
        EXPECT_EQ(sheet.GetKeyPage()->GetKeyDialog()->GetDeviceType(), 2);
    }), 1);
}

TEST_F(KDSPropSheetTest, FilterEditWithTranslatedSummaryNamesShowsJustItems)
{
    // Both users start with 1 and the translation is switched on. The signal from the filter page
    // must then set both summary tabs to "Just item", which OK saves as 0 for A and B.
    writeSettings("<VX2><UserMode>1</UserMode><EnSmTs>1</EnSmTs><UserA><SumItmC>1</SumItmC></UserA>"
                  "<UserB><SumItmC>1</SumItmC></UserB></VX2>");
    EXPECT_EQ(runSheet(2, [&](CKDSPropSheet& sheet) {
        Q_EMIT sheet.GetFilterPage()->filterEdited();
        sheet.GetSummaryPage()->ForEachDialog([](CUserSettingDlg& dialog) {
            EXPECT_EQ(dialog.findChild<QComboBox*>("1296")->currentText(), "Just item");
        });
    }), 1);
    EXPECT_EQ(setting.GetInt(VxValue::SumItmC, SettingUserIndex::A), 0);
    EXPECT_EQ(setting.GetInt(VxValue::SumItmC, SettingUserIndex::B), 0);
}

// OK with no page visited keeps what the file held; values the pages
// cannot show survive too.
TEST_F(KDSPropSheetTest, OkWithoutVisitingSavesEveryPageUnchanged)
{
    // The values differ from each other where possible, so that a page saving into the wrong field
    // shows up. The station address is a host name, which must pass through the address field
    // unchanged. CDPG and DevTyp are read back as station options 14 and 15.
    writeSettings("<VX4><StnIp>kitchen-4</StnIp><StnPort>9100</StnPort><UserMode>1</UserMode><StnFunc>1</StnFunc>"
                  "<AName>Grill</AName><BName>Fry</BName><ASize>3</ASize><SpltScr>1</SpltScr><DVM13>0</DVM13>"
                  "<CDPG>4</CDPG><DevTyp>2</DevTyp><DVM5>5</DVM5></VX4>");
    // The step is empty, so OK is pressed straight away. All pages already have their windows, so
    // each one saves what it loaded without having been shown.
    EXPECT_EQ(runSheet(4, [](CKDSPropSheet&) {}), 1);
    EXPECT_EQ(setting.GetStationIp(), "kitchen-4");
    EXPECT_EQ(setting.GetStationPort(), "9100");
    EXPECT_EQ(setting.GetUserMode(), 1);
    EXPECT_EQ(setting.GetStationFunction(), 1);
    EXPECT_EQ(setting.GetScreenName(SettingUserIndex::A), "Grill");
    EXPECT_EQ(setting.GetScreenName(SettingUserIndex::B), "Fry");
    EXPECT_EQ(setting.GetScreenSize(SettingUserIndex::A), 3);
    EXPECT_EQ(setting.GetScreenSize(SettingUserIndex::B), 4);
    EXPECT_EQ(setting.GetSplitScreenMethod(), 1);
    EXPECT_EQ(setting.GetDvmValue(13), 0);
    EXPECT_EQ(setting.GetDvmValue(5), 5);
    EXPECT_EQ(setting.GetStationOptionInt(14, 0), 4);
    EXPECT_EQ(setting.GetStationOptionInt(15, 0), 2);
}

TEST_F(KDSPropSheetTest, EnterInAPageClosesNothingAndCancelKeepsTheSettingObject)
{
    writeSettings("<VX2><StnIp>10.0.0.2</StnIp></VX2>");
    EXPECT_EQ(runSheet(2, [](CKDSPropSheet& sheet) {
        auto* address = qobject_cast<QLineEdit*>(ModalDriver::Find(sheet, "8004"));
        address->setText("10.9.9.9");
        address->setFocus();
        // In a dialog, Enter normally presses the default button. Here the sheet must stay open
        // with result 0, and the Cancel that follows must drop the typed address.
        QTest::keyClick(address, Qt::Key_Return);
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(sheet.result(), 0);
    }, false), 2);
    EXPECT_EQ(setting.GetStationIp(), "10.0.0.2");
}

namespace {

// A per-user dialog that shows one name per user, to see what a copy moves.
class NameDialog : public CUserSettingDlg {
public:
    NameDialog() : CUserSettingDlg(1) {}
    // Loads for the user passed in, not for m_user, because a copy reads the other user's values
    // into this dialog. Saving uses m_user, so each dialog writes only its own name.
    void LoadFromSetting(CVXSetting& s, SettingUserIndex user) override { name = s.GetScreenName(user); }
    void SaveToSetting(CVXSetting& s) override { s.SetScreenName(m_user, name); }
    QString name;
};

}

TEST(UserSettingDlgTest, CopyTakesUnconfirmedEditsOfTheOtherTab)
{
    CVXSetting setting;
    setting.SetScreenName(SettingUserIndex::A, "A");
    setting.SetScreenName(SettingUserIndex::B, "B");
    CTabCtrlEx tabs;
    NameDialog* dialogs[2] = {new NameDialog, new NameDialog};
    for (int user = 0; user < 2; ++user) {
        dialogs[user]->SetSetting(&setting);
        dialogs[user]->SetUserIndex(ToSettingUserIndex(user));
        dialogs[user]->SetTabCtrl(&tabs);
        tabs.AddTab(dialogs[user], QString::number(user), 0);
        // Comes last, once the dialog has the setting, user index and tab control it works with.
        dialogs[user]->InitDialog();
    }
    // Changed only in the dialog, while the setting still holds "B". The copy on tab 0 must
    // therefore first save tab 1 and then load user B; loading alone would give "B".
    dialogs[1]->name = "edited B";
    dialogs[0]->OnCopySetting();
    EXPECT_EQ(dialogs[0]->name, "edited B");
    EXPECT_EQ(setting.GetScreenName(SettingUserIndex::B), "edited B");
    EXPECT_EQ(CSettingCommonFunction::GetOtherUser(0), 1);
    EXPECT_EQ(CSettingCommonFunction::GetOtherUser(1), 0);
    // An index that is neither user, here -1, also leads to the first user.
    EXPECT_EQ(CSettingCommonFunction::GetOtherUser(-1), 0);
}
