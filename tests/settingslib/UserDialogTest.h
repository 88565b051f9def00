#pragma once

#include "common/LanguageManager.h"
#include "common/Prompts.h"
#include "common/VXSetting.h"
#include "settingslib/UserSettingDlg.h"

#include "ScriptedPrompts.h"
#include "UserPageFixtures.h"
#include "TempDirTest.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>
#include <vector>


// A two-user station loaded from a settings file in a temporary folder, in
// English, with scripted message boxes; the per-user dialogs open on it
// alone, as their tab page opens them.
class UserDialogTest : public TempDirTest {
protected:
    using U = SettingUserIndex;

    void SetUp() override
    {
        TempDirTest::SetUp();
        CLanguageManager::GetInstance().Load(QString());
        writeFile("zentabo.xml", "<Setting Version=\"1.0.0.2\"><VX2><UserMode>1</UserMode></VX2></Setting>");
        setting.Load(2, U::A, nullptr, true);
    }
    void TearDown() override
    {
        CLanguageManager::GetInstance().Clear();
        TempDirTest::TearDown();
    }

    void writeValues(const std::vector<UserFixtureValue>& values, const std::vector<UserFixtureOption>& options = {})
    {
        WriteUserFixture(setting, values, options);
    }

    template <typename Dialog>
    std::unique_ptr<Dialog> open(U user)
    {
        auto dialog = std::make_unique<Dialog>();
        dialog->SetSetting(&setting);
        dialog->SetUserIndex(user);
        dialog->InitDialog();
        return dialog;
    }

    template <typename Widget>
    static Widget* control(QWidget& dialog, int id)
    {
        auto* widget = dialog.findChild<Widget*>(QString::number(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }

    static QStringList entries(QComboBox* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    }

    // Types text into the edit and moves the focus away.
    static void leave(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        QFocusEvent event(QEvent::FocusOut);
        QCoreApplication::sendEvent(edit, &event);
    }

    CVXSetting setting;
    ScriptedPrompts prompts;
    const ScopedPrompts installed{prompts};
};
