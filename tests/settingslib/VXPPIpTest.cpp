/*
 * Drives the page CVXPPIp through its child controls, found by their numeric names, and checks
 * what it shows, signals and stores. A page test first calls open, which writes a settings file,
 * loads it and initialises the page; it then edits controls, calls SaveToSetting and reads the
 * result from the same CVXSetting object. Edits reach that object through SaveToSetting, so a
 * check made before it sees the old values. The last test needs no page and checks the limits of
 * CImageListBox by itself.
 */
#include "settingslib/VXPPIp.h"

#include "common/LanguageManager.h"
#include "common/Prompts.h"
#include "common/VXSetting.h"
#include "settingslib/ImageListBox.h"

#include "ScriptedPrompts.h"
#include "TempDirTest.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The page alone on a station loaded from the file, opened as the sheet
// opens it.
class VXPPIpTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        CLanguageManager::GetInstance().Load(QString());
    }
    // The language manager is one object for the whole process, so it is emptied here to keep one
    // test's texts out of the next. The steps run in the reverse order of SetUp.
    void TearDown() override
    {
        CLanguageManager::GetInstance().Clear();
        TempDirTest::TearDown();
    }

    // The file must exist before Load reads it, and the setting must be attached before InitPage
    // fills the controls. The station number has to match the element in the text: the default 3
    // goes with <VX3>.
    void open(const QByteArray& station, int number = 3)
    {
        writeFile("zentabo.xml", "<Setting Version=\"1.0.0.2\">" + station + "</Setting>");
        setting.Load(number, SettingUserIndex::A, nullptr, true);
        page.SetSetting(&setting);
        page.InitPage();
    }

    // Looks the control up by object name and type. A wrong id or type records a failure and
    // returns null, which the caller then dereferences, so both must match the page.
    template <typename Control>
    Control* control(const char* id)
    {
        auto* found = page.findChild<Control*>(id);
        EXPECT_NE(found, nullptr) << id;
        return found;
    }

    // Reads the list anew on each call, because its entries change with the device type.
    QStringList resolutions()
    {
        QStringList texts;
        auto* list = control<QComboBox>("1274");
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    }

    // Declared before the page, which is given its address: members are destroyed in reverse
    // order, so the setting outlives the page.
    CVXSetting setting;
    CVXPPIp page;
};

} // namespace

TEST_F(VXPPIpTest, ShareBIsSavedAsTheComplementOfShareA)
{
    // Share B starts at 3, which is not the complement of 0. Finding 2 after the save proves it
    // was worked out from share A and not carried over.
    open("<VX3><UserMode>1</UserMode><ASize>0</ASize><BSize>3</BSize></VX3>");
    control<QRadioButton>("1012")->click(); // "1/3"
    page.SaveToSetting();
    EXPECT_EQ(setting.GetScreenSize(SettingUserIndex::A), 1);
    EXPECT_EQ(setting.GetScreenSize(SettingUserIndex::B), 2);

    control<QRadioButton>("1062")->click(); // "1/2"
    page.SaveToSetting();
    EXPECT_EQ(setting.GetScreenSize(SettingUserIndex::A), 0);
    EXPECT_EQ(setting.GetScreenSize(SettingUserIndex::B), 0);

    // Codes 1 and 2 belong together, as do 3 and 4, and 0 is its own complement. Codes outside 0
    // to 4, here 5 and -1, give 0.
    const int complements[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 4}, {4, 3}, {5, 0}, {-1, 0}};
    for (const auto& [a, b] : complements)
        EXPECT_EQ(CVXPPIp::ComplementShare(a), b) << a;
}

TEST_F(VXPPIpTest, BothScreenNamesAreSavedAfterSwitchingBack)
{
    open("<VX3><UserMode>1</UserMode><AName>Hot</AName><BName>Cold</BName></VX3>");
    // One name field serves both screens and this list selects whose name it shows. The page must
    // therefore keep the typed text when the selection moves, or "Hot line" would be lost before
    // the save.
    auto* screen = control<QComboBox>("1060");
    auto* name = control<QLineEdit>("1061");
    EXPECT_EQ(name->text(), "Hot");
    name->setText("Hot line");
    screen->setCurrentIndex(1);
    EXPECT_EQ(name->text(), "Cold");
    EXPECT_TRUE(control<QRadioButton>("1062")->isHidden()) << "share B is never edited";
    name->setText("Cold line");
    screen->setCurrentIndex(0);
    EXPECT_EQ(name->text(), "Hot line");
    EXPECT_FALSE(control<QRadioButton>("1062")->isHidden());
    page.SaveToSetting();
    EXPECT_EQ(setting.GetScreenName(SettingUserIndex::A), "Hot line");
    EXPECT_EQ(setting.GetScreenName(SettingUserIndex::B), "Cold line");
}

TEST_F(VXPPIpTest, SmallControllersShowAndSaveAtMost106x31)
{
    open("<VX3><DevTyp>0</DevTyp><DVM3>5</DVM3><DVM4>1</DVM4></VX3>");
    EXPECT_EQ(resolutions(), QStringList({"40x25", "64x25", "80x25", "106x31"}));
    auto* pictures = control<CImageListBox>("1275");
    EXPECT_EQ(pictures->count(), 24);
    // The picture row is the format number: row 3 shows DVM3 and row 4 shows DVM4. The stored 5
    // lies past the last list index, 3, so the page shows index 2, "80x25".
    pictures->setCurrentRow(3);
    EXPECT_EQ(control<QComboBox>("1274")->currentText(), "80x25");
    pictures->setCurrentRow(4);
    EXPECT_EQ(control<QComboBox>("1274")->currentText(), "64x25");
    control<QComboBox>("1274")->setCurrentIndex(3);
    page.SaveToSetting();
    // Format 3 was only looked at, yet its fallback 2 replaces the stored 5. Format 4 takes index
    // 3, chosen while its row was current.
    EXPECT_EQ(setting.GetDvmValue(3), 2);
    EXPECT_EQ(setting.GetDvmValue(4), 3);
}

TEST_F(VXPPIpTest, ResolutionListFollowsTheDeviceType)
{
    open("<VX3><DevTyp>2</DevTyp><DVM3>5</DVM3></VX3>");
    // Attached after open, so signals sent while the page was being filled are not counted.
    QSignalSpy sent(&page, &CVXPPIp::deviceTypeChanged);
    EXPECT_EQ(resolutions().size(), 6);
    EXPECT_EQ(page.GetFormatResolution(3), 5);
    auto* type = control<QComboBox>("8007");
    // The page starts at type 2, so each of the three steps is a real change and sends one signal.
    // Type 1 has four resolutions and already forces the stored 5 down to 2.
    for (const auto& [deviceType, count] : {std::pair{1, 4}, {2, 6}, {0, 4}}) {
        type->setCurrentIndex(deviceType);
        EXPECT_EQ(resolutions().size(), count) << deviceType;
    }
    EXPECT_EQ(page.GetFormatResolution(3), 2) << "the large resolution fell back to 80x25";
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent.at(1).at(0).toInt(), 2);
}

TEST_F(VXPPIpTest, PortThatIsNoNumberWarnsAndIsSavedAsTyped)
{
    ScriptedPrompts prompts;
    // Declared after the prompts it installs, so it is destroyed before them.
    const ScopedPrompts installed(prompts);
    open("<VX3><StnPort>8888</StnPort></VX3>");
    auto* port = control<QLineEdit>("1057");
    for (const QString& text : {QString(), QStringLiteral("80a"), QStringLiteral("9100")}) {
        port->setText(text);
        // The check runs when the field loses focus. Sending the event directly avoids any need
        // for a shown, active window. The empty text and "80a" warn, "9100" does not, hence two
        // prompts.
        QFocusEvent left(QEvent::FocusOut);
        QApplication::sendEvent(port, &left);
    }
    ASSERT_EQ(prompts.asked().size(), 2);
    EXPECT_EQ(prompts.asked().at(0).text, "Please input a valid numeric string.");
    EXPECT_EQ(prompts.asked().at(0).caption, "Warning");
    EXPECT_EQ(prompts.asked().at(0).icon, IPrompts::Icon::Warning);
    port->setText(QString());
    page.SaveToSetting();
    EXPECT_EQ(setting.GetStationPort(), QString());
}

TEST_F(VXPPIpTest, ScreenModeIsSentOnlyForAStationAndOnlyOnAChange)
{
    open("<VX3><UserMode>0</UserMode></VX3>");
    QSignalSpy sent(&page, &CVXPPIp::screenModeChanged);
    EXPECT_FALSE(control<QComboBox>("1328")->isEnabled());
    // Mode 0 is already set, so this click changes nothing and sends nothing. The next one moves
    // to mode 1, sends that number and enables list 1328.
    control<QRadioButton>("11316")->click();
    EXPECT_EQ(sent.size(), 0);
    control<QRadioButton>("11317")->click();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(control<QComboBox>("1328")->isEnabled());
}

TEST(ImageListBoxTest, ItemsNeedAPictureOfTheList)
{
    CImageListBox list;
    EXPECT_EQ(list.AddItem(0, 7), -1) << "no image list yet";
    QPixmap picture(60, 50);
    picture.fill(Qt::red);
    const QList<QPixmap> images = {picture, picture};
    EXPECT_EQ(list.SetImageList(&images), nullptr);
    EXPECT_EQ(list.GetImageHeight(), 50);
    EXPECT_EQ(list.AddItem(0, 7), 0);
    EXPECT_EQ(list.AddItem(1, 8), 1);
    // With two pictures the valid indexes are 0 and 1. A refused item returns -1 and adds no row,
    // so the count stays at 2.
    EXPECT_EQ(list.AddItem(2, 9), -1) << "an index equal to the count";
    EXPECT_EQ(list.AddItem(-1, 9), -1);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.GetItemValue(1), 8);
    EXPECT_EQ(list.SetItemValue(1, 42), 0);
    EXPECT_EQ(list.GetItemValue(1), 42);
    EXPECT_EQ(list.GetItemValue(2), -1);
    EXPECT_EQ(list.SetItemValue(5, 1), -1);
    // A row is the picture height plus 3: 50 + 3 = 53.
    EXPECT_EQ(list.sizeHintForRow(0), 53);
}
