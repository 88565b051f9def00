#pragma once

class CButtonST;

// A colour button shows an attribute word: its background colour (selector
// 6) is the background palette entry, its text colour (selector 7) the
// foreground entry, and the attribute is read back from the two colours.
class CBtnAttributeFunctions {
public:
    static void SetButtonAttr(CButtonST& button, int attr);
    // A colour outside the palette reads as 0xFF in its byte.
    static int GetButtonAttr(const CButtonST& button);
    static void SetButtonColors(CButtonST& button, int background, int foreground);
    static int GetButtonBackIndex(const CButtonST& button);
    static int GetButtonForeIndex(const CButtonST& button);
    // Runs the colour picker (both colours) on attr, or on the button's own
    // attribute when attr is 0; unless cancelled the button takes the pick.
    // True when it did. mode is the picker's mode (foreground only, ...).
    static bool PickButtonAttr(CButtonST& button, int attr, int mode = 0);
};
