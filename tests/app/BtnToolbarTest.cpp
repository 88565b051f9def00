/*
 * Exercises the toolbar by itself, without a main window: key presses and triggers go in, and
 * action states and Command signals are checked. Actions are looked up by the command they
 * currently send, which changes for the first button.
 */
#include "app/BtnToolbar.h"
#include "app/MainCommands.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(BtnToolbarTest, ButtonWidthKeepsBetweenItsBounds)
{
    struct Case {
        int widest;
        int width;
    };
    // The width is the widest text plus 10, held between 56 and 70: 50 gives 60, while 30 would
    // give 40 and is raised to 56, and 100 would give 110 and is cut to 70.
    const Case cases[] = {{0, 56}, {30, 56}, {50, 60}, {60, 70}, {100, 70}};
    for (const Case& c : cases)
        EXPECT_EQ(CBtnToolbar::ButtonWidthFor(c.widest), c.width) << c.widest;
}

TEST(BtnToolbarTest, CtrlShiftBTogglesTheHiddenButtonOnlyWithBothKeys)
{
    CBtnToolbar toolbar;
    toolbar.Init();
    QAction* hidden = toolbar.Action(CmdBumpBarKey);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->isVisible());
    // Each modifier is tried alone first, so a check for either one instead of both would show the
    // button here.
    QTest::keyClick(&toolbar, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(&toolbar, Qt::Key_B, Qt::ShiftModifier);
    EXPECT_FALSE(hidden->isVisible());
    QTest::keyClick(&toolbar, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(hidden->isVisible());
    QTest::keyClick(&toolbar, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(hidden->isVisible());
}

TEST(BtnToolbarTest, TheFirstButtonSendsStopWhileRunning)
{
    CBtnToolbar toolbar;
    toolbar.Init();
    QSignalSpy commands(&toolbar, &CBtnToolbar::Command);
    // Fetched before the switch, because afterwards no action answers to CmdRun. The same action
    // then sends CmdStop, and CmdRun again once SetRunButton is called.
    QAction* first = toolbar.Action(CmdRun);
    toolbar.SetStopButton();
    EXPECT_EQ(toolbar.Action(CmdRun), nullptr);
    EXPECT_EQ(first->text(), "Stop");
    first->trigger();
    toolbar.SetRunButton();
    first->trigger();
    // Stops the test on a wrong count, as the lines below index into the recorded signals.
    ASSERT_EQ(commands.count(), 2);
    EXPECT_EQ(commands.at(0).at(0).toInt(), CmdStop);
    EXPECT_EQ(commands.at(1).at(0).toInt(), CmdRun);
    EXPECT_EQ(first->text(), "Run");
}

TEST(BtnToolbarTest, PageButtonsFormOneCheckGroup)
{
    CBtnToolbar toolbar;
    toolbar.Init();
    // Checking the second page button must release the first.
    toolbar.CheckPageButton(CmdVxSetting);
    toolbar.CheckPageButton(CmdVxMonitor);
    EXPECT_FALSE(toolbar.Action(CmdVxSetting)->isChecked());
    EXPECT_TRUE(toolbar.Action(CmdVxMonitor)->isChecked());
    EXPECT_FALSE(toolbar.Action(CmdSysSetting)->isCheckable());
    toolbar.show();
    EXPECT_GE(toolbar.ButtonWidth(), CBtnToolbar::kMinButtonWidth);
    EXPECT_LE(toolbar.ButtonWidth(), CBtnToolbar::kMaxButtonWidth);
}
