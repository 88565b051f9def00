/*
 * Exercises CTabCtrlEx with real page widgets: selecting, icons, resizing and deletion. The
 * fixture shows a control with two tabs before each test, the first one current. It watches the
 * pages through QPointer, which turns null when a widget is deleted, so tests can see who owns
 * them.
 */
#include "widgets/TabCtrlEx.h"

#include <QApplication>
#include <QPointer>
#include <QTabBar>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

class TabCtrlExTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tabs = std::make_unique<CTabCtrlEx>();
        tabs->resize(400, 300);
        tabs->show();
        first = new QWidget;
        second = new QWidget;
        // The last argument is an index into the image list, which is not set yet; -1 asks for no
        // image.
        tabs->AddTab(first, QStringLiteral("Basic Info"), 0);
        tabs->AddTab(second, QStringLiteral("Peripheral"), -1);
        // Delivers pending layout events, so that the pages have their final geometry before a
        // test looks at them.
        QApplication::sendPostedEvents();
    }

    std::unique_ptr<CTabCtrlEx> tabs;
    QPointer<QWidget> first;
    QPointer<QWidget> second;
};

} // namespace

TEST_F(TabCtrlExTest, FirstPageVisibleSecondHiddenUntilSelected)
{
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());

    EXPECT_TRUE(tabs->SelectTab(1));
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(tabs->SelectTab(1)) << "the current tab";
    EXPECT_FALSE(tabs->SelectTab(2));
    EXPECT_FALSE(tabs->SelectTab(-1));

    // A disabled tab is refused like one out of range, and the current page stays visible.
    tabs->setTabEnabled(0, false);
    EXPECT_FALSE(tabs->SelectTab(0));
    EXPECT_TRUE(second->isVisible());

    EXPECT_EQ(tabs->GetPageDialog(0), first.data());
    EXPECT_EQ(tabs->GetPageDialog(1), second.data());
    EXPECT_THROW(tabs->GetPageDialog(2), std::invalid_argument);
}

TEST_F(TabCtrlExTest, ImagesComeFromTheImageList)
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    // The list has one icon, so index 0 finds it while 5 lies outside and leaves the tab without
    // an icon instead of failing.
    tabs->SetImageList({QIcon(red)});
    tabs->AddTab(new QWidget, QStringLiteral("With"), 0);
    tabs->AddTab(new QWidget, QStringLiteral("Outside"), 5);
    EXPECT_FALSE(tabs->tabIcon(2).isNull());
    EXPECT_TRUE(tabs->tabIcon(3).isNull());
    EXPECT_TRUE(tabs->tabIcon(1).isNull());
}

TEST_F(TabCtrlExTest, ResizingResizesEveryPageBelowTheTabs)
{
    // Grows and then shrinks the control, so the pages must follow in both directions.
    for (const QSize size : {QSize(400, 300), QSize(640, 480), QSize(300, 200)}) {
        tabs->resize(size);
        QApplication::sendPostedEvents();
        const QRect shownPage = first->geometry();
        EXPECT_EQ(second->geometry().size(), shownPage.size()) << "hidden pages follow too";
        EXPECT_GT(shownPage.width(), size.width() - 20);
        EXPECT_LT(shownPage.width(), size.width());
        // The position is mapped to the control because geometry() is relative to the page's
        // direct parent.
        EXPECT_GE(first->mapTo(tabs.get(), QPoint(0, 0)).y(), tabs->tabBar()->geometry().bottom());
        EXPECT_LT(first->mapTo(tabs.get(), QPoint(0, 0)).y() + shownPage.height(), size.height());
    }
}

TEST_F(TabCtrlExTest, DeletingTabsAndTheControlDeletesThePages)
{
    tabs->SelectTab(1);
    // Removes the current tab, so the control has to delete its page and show the remaining one.
    tabs->DeleteTab(1);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(first->isVisible());
    tabs->DeleteTab(3); // outside the tabs: nothing

    QPointer<QWidget> third = new QWidget;
    tabs->AddTab(third, QStringLiteral("Third"), -1);
    // Destroying the control must take the pages still in it along, including the one added later.
    tabs.reset();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(third.isNull());
}
