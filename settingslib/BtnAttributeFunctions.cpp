/*
 * Moves colours between buttons and attribute words. Writing looks both palette entries up as RGB,
 * and reading searches back from the RGB the button holds, so the button itself is the only store.
 * The index getters and the picker build on that pair.
 */
#include "settingslib/BtnAttributeFunctions.h"

#include "common/GlobalFunction.h"
#include "common/VX256Attr.h"
#include "settingslib/VX256ColorPickerDlg.h"
#include "widgets/ButtonST.h"

void CBtnAttributeFunctions::SetButtonAttr(CButtonST& button, int attr)
{
    const auto word = static_cast<AttrWord>(attr);
    button.SetColor(CButtonST::BackAll, CVX256Attr::GetBackRGB(word));
    button.SetColor(CButtonST::ForeAll, CVX256Attr::GetForeRGB(word));
}

int CBtnAttributeFunctions::GetButtonAttr(const CButtonST& button)
{
    return CVX256Attr::MakeAttr(button.GetColor(CButtonST::ForeAll), button.GetColor(CButtonST::BackAll));
}

void CBtnAttributeFunctions::SetButtonColors(CButtonST& button, int background, int foreground)
{
    SetButtonAttr(button, CGlobalFunction::MakeWord(background, foreground));
}

int CBtnAttributeFunctions::GetButtonBackIndex(const CButtonST& button)
{
    return CGlobalFunction::HiByte(GetButtonAttr(button));
}

int CBtnAttributeFunctions::GetButtonForeIndex(const CButtonST& button)
{
    return CGlobalFunction::LoByte(GetButtonAttr(button));
}

// An attr of 0 means none given, so the picker then starts from the colours the button shows now.
// A cancelled picker returns before the button is touched.
bool CBtnAttributeFunctions::PickButtonAttr(CButtonST& button, int attr, int mode)
{
    CVX256ColorPickerDlg picker;
    picker.SetAttribute(attr != 0 ? attr : GetButtonAttr(button));
    picker.SetMode(mode);
    if (picker.exec() != QDialog::Accepted)
        return false;
    SetButtonAttr(button, picker.GetAttribute());
    return true;
}
