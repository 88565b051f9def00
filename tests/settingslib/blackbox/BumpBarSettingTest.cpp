// The bump-bar key maps as the main program opens them: through the export,
// on a settings file with Default and four stations, driven by control name.
#include "settingslib/Zentabo.h"

#include "common/VXSetting.h"

#include "ModalDriver.h"
#include "ReadOnlyFolder.h"
#include "TempDirTest.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Default and stations 0 to 2 with addresses, station 3 set up at
// "0.0.0.0". Default's users have keyboard type 1 (Option-G); station 1
// stores no keys of its own; station 2's user B takes type 1 from Default.
const QByteArray kSettings = R"(<Setting Version="1.0.0.2">
<Default KeyLgd="1" KeyDelFcs1="162109" KeyRst1="109" KeySum1="048162" POPK0="162000"/>
<VX0><StnIp>10.0.0.1</StnIp><UserA KeyLgd="1" KeyDelFcs1="109000"/><UserB KeyLgd="0" KeyDelFcs1="162109"/></VX0>
<VX1><StnIp>10.0.0.2</StnIp><UserA KeyLgd="1"/></VX1>
<VX2><StnIp>10.0.0.3</StnIp><UserA KeyLgd="2"><KeyDelFcs1>162050</KeyDelFcs1></UserA><UserB><FnshKey3>162</FnshKey3></UserB></VX2>
<VX3><StnIp>0.0.0.0</StnIp><UserA KeyLgd="1" KeyDelFcs1="162000"/></VX3>
</Setting>)";

constexpr int kOptionG = 5;

// The centre of upper-row key i, as the map lays out its size.
QPoint UpperKeyCentre(const QWidget& map, int key)
{
    const int side = std::min(map.width() / 6 - 6, (2 * map.height()) / 3 - 6);
    return {2 + key * (side + 6) + side / 2, 2 + side / 2};
}

// Picks an upper-row key of a model and chooses the PC key of that name.
void Assign(QWidget& dialog, int model, int key, const QString& pcKey)
{
    qobject_cast<QComboBox*>(ModalDriver::Find(dialog, "1262"))->setCurrentIndex(model);
    QWidget* map = ModalDriver::Find(dialog, "1261");
    ModalDriver::ClickAt(dialog, "1261", UpperKeyCentre(*map, key));
    auto* keys = qobject_cast<QComboBox*>(ModalDriver::Find(dialog, "8082"));
    const int item = keys->findText(pcKey);
    ASSERT_GT(item, 0) << pcKey.toStdString();
    keys->setCurrentIndex(item);
    Q_EMIT keys->activated(item);
}

int RunBumpSetting()
{
    return Zentabo_ChangeBumpSetting(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

class BumpBarSetting : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        writeFile("zentabo.xml", kSettings);
    }

    // The bump key of a user as a station reads it, with Default's fallback.
    static QString BumpKey(int station, SettingUserIndex user)
    {
        CVXSetting setting;
        setting.Load(station, SettingUserIndex::A, nullptr, true);
        return setting.GetBumpKey(user, 0);
    }

    ModalDriver driver;
};

} // namespace

TEST_F(BumpBarSetting, OkAtOnceWritesTheBuiltInMapsAndKeepsEveryAssignment)
{
    driver.ThenClick("1");
    EXPECT_EQ(RunBumpSetting(), 0);
    EXPECT_TRUE(driver.Finished());

    for (int type = 0; type < 6; ++type) {
        CVXSetting::BumpBarKeys keys{};
        CVXSetting::LoadBumpBarKeys(type, keys);
        EXPECT_EQ(keys, CVXSetting::BuiltInBumpBarKeys()) << type;
    }
    const QByteArray file = readFile("zentabo.xml");
    for (const char* model : {"bumpbarA", "bumpbarB", "bumpbarC", "bumpbarD", "bumpbarE", "bumpbarG"})
        EXPECT_TRUE(file.contains(QByteArray("<") + model + " k")) << model;
    EXPECT_EQ(BumpKey(-1, SettingUserIndex::A), "162109");
    EXPECT_EQ(BumpKey(0, SettingUserIndex::A), "109000");
    EXPECT_EQ(BumpKey(0, SettingUserIndex::B), "162109");
    EXPECT_EQ(BumpKey(1, SettingUserIndex::A), "162109");
    EXPECT_EQ(BumpKey(2, SettingUserIndex::A), "162050");
    EXPECT_EQ(BumpKey(3, SettingUserIndex::A), "162000");
}

TEST_F(BumpBarSetting, SwappedOptionGCodesAreSwappedInTheTypeOneUsersOwnTexts)
{
    driver.Then([](QWidget& dialog) {
        Assign(dialog, kOptionG, 0, "Pad -");
        Assign(dialog, kOptionG, 1, "LCtrl");
        ModalDriver::Click(dialog, "1");
    });
    EXPECT_EQ(RunBumpSetting(), 0);
    EXPECT_TRUE(driver.Finished());

    CVXSetting::BumpBarKeys optionG{};
    CVXSetting::LoadBumpBarKeys(kOptionG, optionG);
    EXPECT_EQ(optionG[0], 109);
    EXPECT_EQ(optionG[1], 162);

    CVXSetting defaults;
    defaults.Load(-1, SettingUserIndex::A, nullptr, true);
    EXPECT_EQ(defaults.GetBumpKey(SettingUserIndex::A, 0), "109162");
    EXPECT_EQ(defaults.GetUnbumpKey(SettingUserIndex::A, 0), "162000");
    EXPECT_EQ(defaults.GetSummaryKey(SettingUserIndex::A, 0), "048109");
    EXPECT_TRUE(readFile("zentabo.xml").contains("POPK0=\"162000\"")) << "park keys are not re-mapped";

    EXPECT_EQ(BumpKey(0, SettingUserIndex::A), "162000");
    EXPECT_EQ(BumpKey(0, SettingUserIndex::B), "162109") << "a PC-keyboard user keeps its text";
    EXPECT_EQ(BumpKey(1, SettingUserIndex::A), "109162") << "inherited from Default, converted once";
    EXPECT_EQ(BumpKey(2, SettingUserIndex::A), "162050") << "Option-A did not change";
    CVXSetting station2;
    station2.Load(2, SettingUserIndex::A, nullptr, true);
    EXPECT_EQ(station2.GetBumpOffKey(3, SettingUserIndex::B), "109000") << "type 1 taken from Default";
    EXPECT_EQ(BumpKey(3, SettingUserIndex::A), "162000") << "a station at 0.0.0.0 is skipped";
}

TEST_F(BumpBarSetting, CancelAndAFailedSaveLeaveTheFileAsItWas)
{
    driver.Then([](QWidget& dialog) {
        Assign(dialog, kOptionG, 0, "Pad -");
        ModalDriver::Click(dialog, "2");
    });
    EXPECT_EQ(RunBumpSetting(), 0);
    EXPECT_EQ(readFile("zentabo.xml"), kSettings);

    // The dialog stays open after the message; the step on the message box
    // answers it and then cancels the dialog.
    QPointer<QWidget> keyMaps;
    QString message;
    driver
        .Then([&](QWidget& dialog) {
            keyMaps = &dialog;
            Assign(dialog, kOptionG, 0, "Pad -");
            ModalDriver::Click(dialog, "1");
        })
        .Then([&](QWidget& box) {
            message = qobject_cast<QMessageBox*>(&box)->text();
            QMetaObject::invokeMethod(qobject_cast<QMessageBox*>(&box)->button(QMessageBox::Ok),
                                      &QAbstractButton::click, Qt::QueuedConnection);
            ModalDriver::Click(*keyMaps, "2");
        });
    {
        ReadOnlyFolder readOnly;
        EXPECT_EQ(RunBumpSetting(), 0);
    }
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(message.contains("could not be saved")) << message.toStdString();
    EXPECT_EQ(readFile("zentabo.xml"), kSettings);
}
