#pragma once

#include "common/LanguageManager.h"
#include "common/VXSetting.h"

#include "TempDirTest.h"

#include <gtest/gtest.h>

// One sheet page alone on station 3 of a settings file, opened as the sheet
// opens it; the built-in texts stand in for a language table.
template <typename Page>
class SheetPageFixture : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        CLanguageManager::GetInstance().Load(QString());
    }
    void TearDown() override
    {
        CLanguageManager::GetInstance().Clear();
        TempDirTest::TearDown();
    }

    // elements: the children of "Setting", the station's "VX3" among them.
    void openWith(const QByteArray& elements)
    {
        writeFile("zentabo.xml", "<Setting Version=\"1.0.0.2\">" + elements + "</Setting>");
        setting.Load(3, SettingUserIndex::A, nullptr, true);
        page.SetSetting(&setting);
        page.InitPage();
    }

    template <typename Control>
    Control* control(const char* id)
    {
        auto* found = page.template findChild<Control*>(id);
        EXPECT_NE(found, nullptr) << id;
        return found;
    }

    CVXSetting setting;
    Page page{nullptr};
};
