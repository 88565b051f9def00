#include "app/pages/VxDemoWnd.h"

#include "ScriptedPrompts.h"
#include "TempDirTest.h"

#include <QListWidget>

#include <gtest/gtest.h>

namespace {

class VxDemoWndTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        writeFile("zentabo.xml", "<Setting Version=\"1.0.0.2\"><Default StnPort=\"8888\"/>"
                                 "<VX5 StnIp=\"192.168.0.15\"><AttrDefScr>1234</AttrDefScr></VX5>"
                                 "<VX123 StnIp=\"10.0.0.5\"/><VX7 StnIp=\"x\"/></Setting>");
        page = std::make_unique<CVxDemoWnd>(nullptr);
    }
    void TearDown() override
    {
        page.reset();
        TempDirTest::TearDown();
    }

    std::unique_ptr<CVxDemoWnd> page;
};

TEST_F(VxDemoWndTest, ListsDefaultThenEveryStation)
{
    QListWidget* list = page->StationList();
    ASSERT_EQ(list->count(), 201);
    EXPECT_EQ(list->item(0)->text(), "Default");
    EXPECT_EQ(list->item(6)->text(), "VX#5:  192.168.0.15:8888");
    EXPECT_EQ(list->item(13)->text(), "VX#12:");
    EXPECT_EQ(list->item(8)->text(), "VX#7:");
    EXPECT_EQ(page->GetSelectedStation(), -1);
}

TEST_F(VxDemoWndTest, SelectedStationAddressForTheTestConsole)
{
    struct Case {
        int station;
        bool found;
        const char* address;
    };
    const std::vector<Case> cases = {
        {-1, false, ""},
        {5, true, "192.168.0.15"},
        {123, true, "10.0.0.5"},
        {12, false, ""},
        {7, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        page->SelectStation(c.station);
        QString address;
        int port = 0;
        ASSERT_EQ(page->GetSelectedStationAddress(address, port), c.found);
        if (c.found) {
            EXPECT_EQ(address, c.address);
            EXPECT_EQ(port, 8888);
        }
    }
}

TEST_F(VxDemoWndTest, UseDefaultSettingResetsAStationOnlyAfterYes)
{
    ScriptedPrompts prompts;
    ScopedPrompts scoped(prompts);
    const QByteArray before = readFile("zentabo.xml");

    page->SelectStation(-1);
    page->OnUseDefaultSetting();
    EXPECT_TRUE(prompts.asked().isEmpty());

    page->SelectStation(5);
    prompts.Then(IPrompts::Answer::No);
    page->OnUseDefaultSetting();
    EXPECT_EQ(readFile("zentabo.xml"), before);

    prompts.Then(IPrompts::Answer::Yes);
    page->OnUseDefaultSetting();
    const QByteArray after = readFile("zentabo.xml");
    EXPECT_FALSE(after.contains("AttrDefScr"));
    EXPECT_TRUE(after.contains("192.168.0.15"));
}

} // namespace
