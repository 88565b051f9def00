/*
 * Tests a colour picker in three layers: the static geometry that turns a swatch number into a
 * rectangle and a point back into a number, the palette control that selects by mouse, and the
 * dialog around it. In the dialog, a radio button decides whether a pick changes the background or
 * the foreground. The two colours together form one 16-bit attribute, and the preview shows them.
 * Attribute and mode are set before InitDialog, which puts them into the controls.
 */
#include "common/LanguageManager.h"
#include "common/VX256Attr.h"
#include "settingslib/ColorStaticST.h"
#include "settingslib/VX256ColorPickerDlg.h"
#include "settingslib/VX7ColorPicker.h"

#include "LanguageFile.h"
#include "TempDirTest.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The grid area of the standard dialog at the standard font.
const CVX7ColorPicker::GridArea kArea{21, 16, 382, 325};

QPoint Centre(int index, const CVX7ColorPicker::GridArea& area)
{
    return CVX7ColorPicker::SwatchRect(index, area).center();
}

QRadioButton* Radio(QDialog& dialog, int id)
{
    return dialog.findChild<QRadioButton*>(QString::number(id));
}

}

TEST(ColorPickerGeometry, SwatchesFollowTheGridArea)
{
    EXPECT_EQ(CVX7ColorPicker::SwatchSize(kArea), 20);
    // Rows hold 18 swatches: 19 is row 1, column 1, so it starts at 21 + 20 = 41 and 16 + 20 = 36.
    // The greys from 224 to 239 form one row, 10 pixels below the twelve rows of the cube: 16 + 12
    // * 20 + 10 = 266.
    EXPECT_EQ(CVX7ColorPicker::SwatchRect(19, kArea), QRect(QPoint(41, 36), QPoint(60, 55)));
    EXPECT_EQ(CVX7ColorPicker::SwatchRect(224, kArea), QRect(QPoint(21, 266), QPoint(40, 285)));
    EXPECT_EQ(CVX7ColorPicker::SwatchRect(239, kArea), QRect(QPoint(321, 266), QPoint(340, 285)));
    // The numbers 216 to 223 lie between the cube and the greys and have no swatch; the same goes
    // for -1 and for numbers from 240 up.
    for (int none : {-1, 216, 223, 240, 255})
        EXPECT_TRUE(CVX7ColorPicker::SwatchRect(none, kArea).isEmpty()) << none;
}

TEST(ColorPickerGeometry, PointsFindTheirSwatch)
{
    // A swatch ends just before the next one starts: 19 covers x from 41 to 60, so 61 already
    // belongs to 20. One row down adds 18, hence 37.
    const struct {
        const char* where;
        QPoint point;
        int swatch;
    } cases[] = {
        {"top left of 19", {41, 36}, 19},
        {"bottom right of 19", {60, 55}, 19},
        {"right edge belongs to the next", {61, 36}, 20},
        {"bottom edge belongs to the next row", {41, 56}, 37},
        {"last cube swatch", {21 + 17 * 20, 16 + 11 * 20}, 215},
        {"first grey", {21, 266}, 224},
        {"column label area", {30, 5}, -1},
        {"row label area", {5, 40}, -1},
        {"gap above the greys", {30, 260}, -1},
        {"right of the grey row", {350, 270}, -1},
        {"below the greys", {30, 290}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVX7ColorPicker::SwatchAt(c.point, kArea), c.swatch) << c.where;
}

// Clicks beside the swatches tell the dialog and leave the selection alone;
// a click on a swatch selects it.
TEST(ColorPickerControl, EveryClickIsPickedOnlySwatchesSelect)
{
    CVX7ColorPicker palette;
    palette.resize(382, 325);
    palette.SetSelected(7);
    QSignalSpy picked(&palette, &CVX7ColorPicker::picked);
    // The area is asked from the control, since it need not equal kArea.
    const CVX7ColorPicker::GridArea area = palette.GetGridArea();
    const int s = CVX7ColorPicker::SwatchSize(area);
    const QPoint beside[] = {
        {area.left - 2, area.top + 2},                         // row labels
        {area.left + 2, area.top - 2},                         // column labels
        {area.left + 2, area.top + 12 * s + 4},                // gap above the greys
        {area.left + 16 * s + 5, area.top + 12 * s + 10 + 2},  // right of the grey row
    };
    for (const QPoint& p : beside) {
        QTest::mouseClick(&palette, Qt::LeftButton, Qt::NoModifier, p);
        EXPECT_EQ(palette.GetSelected(), 7) << p.x() << "," << p.y();
    }
    EXPECT_EQ(picked.count(), 4);

    QTest::mouseClick(&palette, Qt::LeftButton, Qt::NoModifier, Centre(230, area));
    EXPECT_EQ(palette.GetSelected(), 230);
    EXPECT_EQ(picked.count(), 5);
}

class ColorPickerDialog : public TempDirTest {
protected:
    // Clicks a swatch of the dialog's palette.
    static void Pick(CVX256ColorPickerDlg& dialog, int index)
    {
        CVX7ColorPicker* palette = dialog.Palette();
        // A real mouse click, aimed with the palette's own grid area.
        QTest::mouseClick(palette, Qt::LeftButton, Qt::NoModifier, Centre(index, palette->GetGridArea()));
    }
};

TEST_F(ColorPickerDialog, ModesPickTheRadioAndWhatAClickChanges)
{
    // The attribute holds the background in the high byte and the foreground in the low byte. From
    // 0xD7EA, picking 5 gives 0x05EA when it changes the background and 0xD705 when it changes the
    // foreground.
    const struct {
        int mode;
        bool backEnabled;
        bool foreEnabled;
        int startSelection;
        int attrAfterPicking5;
    } cases[] = {
        {0, true, true, 0xD7, 0x05EA},
        {1, false, true, 0xEA, 0xD705},
        {2, true, false, 0xD7, 0x05EA},
        {7, true, true, 0xD7, 0x05EA}, // unknown modes start on the background
    };
    for (const auto& c : cases) {
        CVX256ColorPickerDlg dialog;
        dialog.SetAttribute(0x1D7EA); // bits above 15 are ignored
        dialog.SetMode(c.mode);
        dialog.InitDialog();
        EXPECT_EQ(Radio(dialog, 10102)->isEnabled(), c.backEnabled) << c.mode;
        EXPECT_EQ(Radio(dialog, 10103)->isEnabled(), c.foreEnabled) << c.mode;
        EXPECT_EQ(dialog.Palette()->GetSelected(), c.startSelection) << c.mode;
        EXPECT_EQ(dialog.GetAttribute(), 0xD7EA) << c.mode;
        Pick(dialog, 5);
        EXPECT_EQ(dialog.GetAttribute(), c.attrAfterPicking5) << c.mode;
    }
}

TEST_F(ColorPickerDialog, RadiosSwitchThePaletteAndThePreviewFollowsThePicks)
{
    CVX256ColorPickerDlg dialog;
    dialog.SetBackIndex(0x10);
    dialog.SetForeIndex(0x20);
    dialog.InitDialog();
    EXPECT_EQ(dialog.Preview()->GetBkColor(), CVX256Attr::IndexToRGB(0x10));
    EXPECT_EQ(dialog.Preview()->GetTextColor(), CVX256Attr::IndexToRGB(0x20));

    // Switching the radio moves the palette's selection to the other colour and changes neither of
    // them.
    Radio(dialog, 10103)->click();
    EXPECT_EQ(dialog.Palette()->GetSelected(), 0x20);
    Pick(dialog, 230);
    EXPECT_EQ(dialog.GetForeIndex(), 230);
    EXPECT_EQ(dialog.GetBackIndex(), 0x10);
    EXPECT_EQ(dialog.Preview()->GetTextColor(), CVX256Attr::IndexToRGB(230));

    Radio(dialog, 10102)->click();
    EXPECT_EQ(dialog.Palette()->GetSelected(), 0x10);
    Pick(dialog, 3);
    // Background 3 is the high byte and foreground 230, which is 0xE6, the low one.
    EXPECT_EQ(dialog.GetAttribute(), 0x03E6);
    EXPECT_EQ(dialog.Preview()->GetBkColor(), CVX256Attr::IndexToRGB(3));
}

TEST_F(ColorPickerDialog, ControlsAreNamedByIdAndTranslated)
{
    writeFile("Language/de.xml", LanguageFile(R"(<Str Id="10102" Foreign="Hintergrund"/>)"));
    ASSERT_TRUE(CLanguageManager::GetInstance().Load(QStringLiteral("de.xml")));
    CVX256ColorPickerDlg dialog;
    dialog.InitDialog();
    EXPECT_EQ(dialog.objectName(), "10100");
    EXPECT_EQ(Radio(dialog, 10102)->text(), "Hintergrund");
    EXPECT_EQ(Radio(dialog, 10103)->text(), "Foreground Color"); // no text in the table: the template's
    EXPECT_EQ(dialog.findChild<QWidget*>("1256"), dialog.Palette());
    EXPECT_EQ(dialog.findChild<QWidget*>("10101"), dialog.Preview());
    // The dialog is not shown, so isVisible would be false for any child; isVisibleTo tells
    // whether this one is itself hidden.
    EXPECT_FALSE(dialog.findChild<QWidget*>("1107")->isVisibleTo(&dialog));
    // The language manager is shared by the whole process; without this call the German text would
    // reach later tests.
    CLanguageManager::GetInstance().Clear();
}
