/*
 * Checks that a button's colours and its attribute stand for each other, background index in the
 * high byte and foreground index in the low one, and that the colour picker starts from an
 * attribute and stores the choice. Each dialog step is queued on the driver before the call that
 * opens the picker.
 */
#include "common/VX256Attr.h"
#include "settingslib/BtnAttributeFunctions.h"
#include "settingslib/VX256ColorPickerDlg.h"
#include "widgets/ButtonST.h"

#include "ModalDriver.h"

#include <gtest/gtest.h>

TEST(BtnAttribute, ButtonColoursCarryTheAttribute)
{
    CButtonST button;
    CBtnAttributeFunctions::SetButtonColors(button, 0xD7, 0x05);
    EXPECT_EQ(CBtnAttributeFunctions::GetButtonAttr(button), 0xD705);
    EXPECT_EQ(CBtnAttributeFunctions::GetButtonBackIndex(button), 0xD7);
    EXPECT_EQ(CBtnAttributeFunctions::GetButtonForeIndex(button), 0x05);
    EXPECT_EQ(button.GetColor(CButtonST::BackOut), CVX256Attr::IndexToRGB(0xD7));
    EXPECT_EQ(button.GetColor(CButtonST::ForeFocus), CVX256Attr::IndexToRGB(0x05));

    // A colour that is no palette colour reads as 0xFF.
    button.SetColor(CButtonST::ForeAll, QColor(1, 2, 3));
    // Only the low byte changes; the background keeps 0xD7.
    EXPECT_EQ(CBtnAttributeFunctions::GetButtonAttr(button), 0xD7FF);
}

TEST(BtnAttribute, PickingStartsOnTheButtonAndKeepsItWhenCancelled)
{
    CButtonST button;
    CBtnAttributeFunctions::SetButtonAttr(button, 0x1234);
    int started = -1;
    ModalDriver driver;
    driver.Then([&](QWidget& dialog) {
        auto* picker = qobject_cast<CVX256ColorPickerDlg*>(&dialog);
        ASSERT_NE(picker, nullptr);
        started = picker->GetAttribute();
        picker->SetForeIndex(0x05);
        ModalDriver::Click(dialog, "1");
    });
    // With 0 the picker starts on the button's own attribute. Button "1" accepts, so 0x1234
    // becomes 0x1205.
    EXPECT_TRUE(CBtnAttributeFunctions::PickButtonAttr(button, 0));
    EXPECT_EQ(started, 0x1234);
    EXPECT_EQ(CBtnAttributeFunctions::GetButtonAttr(button), 0x1205);

    driver.Then([&](QWidget& dialog) {
        started = qobject_cast<CVX256ColorPickerDlg*>(&dialog)->GetAttribute();
        ModalDriver::Click(dialog, "2");
    });
    // A start other than 0 takes the place of the button's attribute, and cancelling with "2"
    // stores nothing.
    EXPECT_FALSE(CBtnAttributeFunctions::PickButtonAttr(button, 0xABCD));
    EXPECT_EQ(started, 0xABCD);
    EXPECT_EQ(CBtnAttributeFunctions::GetButtonAttr(button), 0x1205);
}
