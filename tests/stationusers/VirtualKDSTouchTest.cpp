/*
 * Checks which command a touched cell gives, depending on the screen mode, the selected order and
 * the time since the last touch. Cells are not hard-coded: Find scans the area with the hit test,
 * and Touch passes the cell it returns to the view. Time comes from the fixture's clock, which a
 * test must set itself to control the gap between two taps.
 */
#include "UserFixture.h"

#include "stations/KeyCommand.h"

#include <QPoint>

#include <gtest/gtest.h>

namespace {

// Orders A and B laid out on the panels, A selected, double tap on at 400 ms.
class VirtualKDSTouch : public UserFixture {
protected:
    void SetUp() override
    {
        UserFixture::SetUp();
        CVXSetting settings = LoadStation(Station);
        settings.SetUserOptionBool(103, SettingUserIndex::A, true);
        settings.SetUserOptionInt(104, SettingUserIndex::A, 400);
        LoadScreenSettings(settings);
        for (const QString id : {"A", "B"}) {
            AddOrder(id);
            AddItem(id, "1", "Burger", 1);
        }
        view().GetMainOrders().SetSelectedOrderID("A");
        view().RefreshOrders();
    }
    CVirtualKDS& view() { return user.GetView(); }

    // The first cell whose hit test answers the result for the order.
    QPoint Find(int result, const QString& orderId, QString* element = nullptr)
    {
        // Scans row by row, both edges included, and stops at the first match. If nothing matches,
        // the test is marked as failed and the cell 0,0 is returned, so the caller still runs on.
        for (int row = kArea.top; row <= kArea.bottom; ++row) {
            for (int column = kArea.left; column <= kArea.right; ++column) {
                QString id;
                QString found;
                if (user.HitTestOrders(column, row, &id, &found) == result && id == orderId) {
                    if (element)
                        *element = found;
                    return {column, row};
                }
            }
        }
        ADD_FAILURE() << "no cell answers " << result << " for " << orderId.toStdString();
        return {};
    }
    int Touch(QPoint cell, QString* text = nullptr, QString* second = nullptr)
    {
        QString ignored;
        // Callers that do not care about the texts may leave them out; the results then go into a
        // local string.
        return view().OnTouch(cell.x(), cell.y(), text ? text : &ignored, second ? second : &ignored);
    }
    void At(int second, int msec) { clock.set(QDateTime(QDate(2026, 12, 13), QTime(12, 0, second, msec))); }
};

} // namespace

TEST_F(VirtualKDSTouch, DoubleTapOnACaptionBumps)
{
    const QPoint caption = Find(CmdTouchOrder, "A");
    QString text;
    At(0, 100);
    EXPECT_EQ(Touch(caption, &text), CmdTouch503);
    EXPECT_EQ(text, "A");
    At(0, 350);
    // The second tap comes 350 - 100 = 250 ms after the first, inside the 400 ms limit, so it
    // bumps. A third at the same moment is a first touch again.
    EXPECT_EQ(Touch(caption), CmdBump);
    // The double tap used up the first touch.
    EXPECT_EQ(Touch(caption), CmdTouch503);

    // Within a second, but 800 ms apart on the clock face.
    At(0, 900);
    const QPoint other = Find(CmdTouchOrder, "B");
    EXPECT_EQ(Touch(other), CmdTouch503);
    At(1, 100);
    EXPECT_EQ(Touch(other), CmdTouch503);
}

TEST_F(VirtualKDSTouch, ItemLinesSelectWithinTheSelectedOrderOnly)
{
    QString element;
    const QPoint selectedItem = Find(CmdTouchItem, "A", &element);
    QString text;
    QString second;
    EXPECT_EQ(Touch(selectedItem, &text, &second), CmdTouch504);
    EXPECT_EQ(text, "A");
    EXPECT_EQ(second, element);
    EXPECT_FALSE(second.isEmpty());

    // Emptied first, so that the element of the earlier touch cannot remain. B is not selected, so
    // touching its item line answers like a touch on the order and names no element.
    second.clear();
    EXPECT_EQ(Touch(Find(CmdTouchItem, "B"), &text, &second), CmdTouch503);
    EXPECT_EQ(text, "B");
    EXPECT_TRUE(second.isEmpty());
}

TEST_F(VirtualKDSTouch, PopUpModesAnswerFixedCommands)
{
    const QPoint caption = Find(CmdTouchOrder, "A");
    struct Case {
        int mode;
        int command;
    };
    // In these modes the cell does not matter: the caption and the status row give the same
    // command. Mode 42 stands for a value without a case of its own.
    for (const Case c : {Case{ScreenBuildCards, CmdTraining}, Case{ScreenHelp, NoCommand},
                         Case{ScreenPictures, NoCommand}, Case{ScreenParked, NoCommand}, Case{ScreenSort, NoCommand},
                         Case{42, NoCommand}}) {
        SCOPED_TRACE(c.mode);
        view().SetScreenMode(c.mode);
        EXPECT_EQ(Touch(caption), c.command);
        EXPECT_EQ(Touch({0, CVirtualKDS::kStatusRow}), c.command);
    }
}
