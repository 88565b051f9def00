#pragma once

#include <QString>

#include <array>

// The station user's settings that shape and colour the order panels.
// Attributes are attribute words: background index in the high byte,
// foreground in the low. The initial values are those a panel shows before
// any settings were loaded.
struct COrderPanelOptions {
    static constexpr int kAlertCount = 3;

    bool showFooter = false;
    int footerAttr = 0;
    bool showAddOn = false;  // separator lines before add-ons; strict consolidation
    int addOnAttr = 0;       // add-on separators, premodifier and message lines
    int removedAttr = 0;     // removed items; voided items of the quantity-change method
    int captionFocusAttr = 0;
    int captionNormalAttr = 0xD200;
    int captionLineMode = 0; // 0 one caption line, 1 two
    std::array<int, kAlertCount> alertAttr{};
    std::array<int, kAlertCount> alertMinutes{}; // 0 or less: that alert is off
    int ageMethod = 1;       // 0 background, 1 foreground, 2 whole, 3 blinking
    int defaultItemAttr = 0;
    int defaultCondimentAttr = 0;
    bool consolidate = false;
    int markerLayout = 0;    // where the order-continued marker sits, 0-3
    int tableLineAttr = 0;

    bool markFinished = true;
    bool colourFinished = false;
    int finishedAttr = 0;
    QString finishedChar = QStringLiteral("*");
    QString forceBumpedMark;
    bool markBumped = true;
    bool colourBumped = false;
    int bumpedAttr = 0;
    QString bumpedChar = QStringLiteral("*");

    int focusMethod = 0;     // 0 focus attribute, 1 mark character
    int focusAttr = 0;
    QString focusChar;

    int orderTypeAttr = 0;
    int fireAttr = 0;
    int orderStatusAttr = 0;

    int voidMethod = 0;      // 0 quantity changed in place, 1 void line below
    QString voidMessage;
    bool voidQtySwitchColour = false;
    bool voidAddMessage = false;
    int voidMessageAttr = 0;
    bool voidLineSwitchColour = false;
    int voidLineItemAttr = 0;
    bool voidLineColoured = false;
    int voidLineAttr = 0;
    int voidQtyStyle = 0;    // 0 " (n) ", 1 " -n "

    int qtyChangeAttr = 0;
    int orderChangeAttr = 0;
    bool statusEvent = false;
    bool qtyEvent = false;
    int statusEventMethod = 0;
    int qtyEventMethod = 0;
    bool blinkFocused = false;

    int itemShowingMode = 0; // 0 on the fly, 1 one item behind, 2 when paid
};
