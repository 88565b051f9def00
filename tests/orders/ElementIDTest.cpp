/*
 * Pins down the fixed 108-character text that identifies an order element or a display line. The
 * last character is the flag that tells the two apart, and it decides how the order ID is aligned
 * and which readers apply. Setters write into fixed columns and getters return the trimmed column,
 * so the tests compare both the raw text and the values read back. The later tests cover the
 * padding helpers and the small text and value pair.
 */
#include "orders/ElementID.h"
#include "orders/KDSString.h"

#include <gtest/gtest.h>

namespace {

QString Blanks(int n)
{
    return QString(n, u' ');
}

} // namespace

// A fresh ID is already an order element: its flag is "0" and the other 107 characters are blank,
// which the getters return as empty strings.
TEST(ElementID, NewIDIsBlankOrderElement)
{
    CElementID id;
    EXPECT_EQ(id.GetText(), Blanks(107) + "0");
    EXPECT_TRUE(id.IsOrderElement());
    EXPECT_FALSE(id.IsDisplayLine());
    EXPECT_EQ(id.GetOrderID(), "");
    EXPECT_EQ(id.GetItemID(), "");
    EXPECT_EQ(id.GetAddonGroup(), "");
    EXPECT_EQ(id.GetAddonNo(), "");
    EXPECT_EQ(id.GetCondimentNo(), "");
    EXPECT_FALSE(id.IsItem());
}

// The order ID fills positions 0 to 49 and the item ID 50 to 99, both right-aligned. The add-on
// group ends at 102, the add-on number at 104, the condiment number takes 105 and 106, and the
// flag stands at 107. Text stored by one version of the layout cannot be read by another, so these
// columns must not move.
TEST(ElementID, OrderElementLayoutIsByteExact)
{
    CElementID item;
    item.SetOrderID("1001");
    item.SetItemID("A7");
    EXPECT_EQ(item.GetText(), Blanks(46) + "1001" + Blanks(48) + "A7" + Blanks(7) + "0");
    EXPECT_EQ(item.GetText().size(), 108);
    EXPECT_EQ(item.GetItemID(), "A7");
    EXPECT_EQ(CElementID::PadItemID("A7").trimmed(), "A7");
    EXPECT_TRUE(item.IsItem());

    CElementID addon;
    addon.SetOrderID("1001");
    addon.SetItemID("B2");
    addon.SetAddon("2", "0");
    EXPECT_EQ(addon.GetText().mid(100, 8), "  2 0  0");
    EXPECT_EQ(addon.GetAddonGroup(), "2");
    EXPECT_EQ(addon.GetAddonNo(), "0");

    // Starts as a copy of the item's ID; adding a condiment number is enough to make it stop
    // counting as an item.
    CElementID condiment = item;
    condiment.SetCondimentNo("3");
    EXPECT_EQ(condiment.GetText().mid(105, 3), " 30");
    EXPECT_EQ(condiment.GetCondimentNo(), "3");
    EXPECT_TRUE(condiment.HasCondimentNo());
    EXPECT_FALSE(condiment.IsItem());

    // A number longer than its two columns keeps its last two characters, so "123" becomes "23".
    // Setting "7" afterwards must overwrite both columns with " 7", or the old 2 would remain and
    // read as "27".
    condiment.SetCondimentNo("123");
    EXPECT_EQ(condiment.GetText().mid(105, 2), "23");
    EXPECT_EQ(condiment.GetCondimentNo(), "23");
    condiment.SetCondimentNo("7");
    EXPECT_EQ(condiment.GetCondimentNo(), "7");
    EXPECT_EQ(condiment.GetText().size(), 108);
}

// Sixty characters do not fit the 50-character field. The element drops the first ten, so its ID
// begins with K, the eleventh letter; the display line drops the last ten and begins with A.
TEST(ElementID, LongOrderIDKeepsTailOnElementAndHeadOnDisplayLine)
{
    QString longID;
    for (int i = 0; i < 60; ++i)
        longID += QChar(u'A' + i % 26);
    ASSERT_EQ(longID.size(), 60);

    CElementID element;
    element.SetOrderID(longID);
    EXPECT_EQ(element.GetOrderID(), longID.right(50));
    EXPECT_EQ(element.GetText().size(), 108);

    CElementID line;
    // The mark has to come before the order ID, because the flag in place at that moment decides
    // which end of a long ID is kept.
    line.MarkDisplayLine();
    line.SetOrderID(longID);
    EXPECT_EQ(line.GetOrderID(), longID.left(50));
    EXPECT_EQ(line.GetText().size(), 108);
    EXPECT_EQ(line.GetLineFlag(), "1");
}

// On a display line the order ID is left-aligned and the line token starts at position 50, where
// an order element has the padding of its item ID.
TEST(ElementID, CaptionLineOfOrder1001IsByteExact)
{
    CElementID id;
    ASSERT_TRUE(id.ComposeLineID("1001", LineCaption, 2));
    EXPECT_EQ(id.GetText(), "1001" + Blanks(46) + "CAP2" + Blanks(5) + Blanks(48) + "1");
}

TEST(ElementID, ComposeLineIDCoversEveryKind)
{
    struct Case {
        int kind;
        int number;
        bool composed;
        QString token;
        int captionLine;
        bool caption, condiment, cpex;
    };
    // A caption line of -2 means there is none. CAP123 reads back as 12, since two digits at most
    // are taken from the token. FTR-1 gives -1 and the CPEX tokens give 2 whatever their number,
    // yet neither is a caption line, so the number alone does not tell the kind. Kinds 6 and 9
    // compose nothing and leave the token empty.
    const std::vector<Case> cases = {
        {0, 1, true, "CAP1", 1, true, false, false},
        {0, 12, true, "CAP12", 12, true, false, false},
        {0, 123, true, "CAP123", 12, true, false, false},
        {1, 5, true, "ADDON", -2, false, false, false},
        {2, 5, true, "CON", -2, false, true, false},
        {3, -1, true, "FTR-1", -1, false, false, false},
        {3, 0, true, "FTR0", -2, false, false, false},
        {4, 5, true, "NUL", -2, false, false, false},
        {5, 5, true, "SEP", -2, false, false, false},
        {6, 5, false, "", -2, false, false, false},
        {7, 0, true, "CPEX0", 2, false, false, true},
        {7, 9, true, "CPEX9", 2, false, false, true},
        {8, 5, true, "SEAT", -2, false, false, false},
        {9, 5, false, "", -2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " number " << c.number);
        CElementID id;
        EXPECT_EQ(id.ComposeLineID("55", c.kind, c.number), c.composed);
        // Even a failed compose has marked the line and placed the order.
        EXPECT_TRUE(id.IsDisplayLine());
        EXPECT_EQ(id.GetText().left(2), "55");
        EXPECT_EQ(id.GetOrderID(), "55");
        EXPECT_EQ(id.GetLineToken(), c.token);
        // For the two kinds that fail, the token is empty and this compares no characters; the
        // check of GetLineToken above covers them.
        EXPECT_EQ(id.GetText().mid(50, c.token.size()), c.token);
        EXPECT_EQ(id.GetCaptionLine(), c.captionLine);
        EXPECT_EQ(id.IsCaptionLine(), c.caption);
        EXPECT_EQ(id.IsCondimentLine(), c.condiment);
        EXPECT_EQ(id.IsCpexLine(), c.cpex);
        EXPECT_FALSE(id.IsItem());
        EXPECT_FALSE(id.HasCondimentNo());
        EXPECT_EQ(id.GetText().size(), 108);
    }
}

TEST(ElementID, CaptionLineAndTokenTestsNeedADisplayLine)
{
    // An item ID may happen to read like a caption token. With the flag still "0" the answer must
    // be the same -2 as for a line without a caption.
    CElementID element;
    element.SetItemID("CAP1");
    EXPECT_EQ(element.GetCaptionLine(), -2);
    EXPECT_FALSE(element.IsCaptionLine());
    EXPECT_FALSE(element.IsCondimentLine());
}

TEST(ElementID, IsItemTable)
{
    struct Case {
        const char* what;
        QString itemID, group, addon, condiment;
        bool item;
    };
    // An item needs either an item ID or both add-on numbers, and no condiment number. A group
    // without its number is not enough.
    const std::vector<Case> cases = {
        {"item ID only", "A7", "", "", "", true},
        {"add-on numbers only", "", "1", "0", "", true},
        {"add-on group without number", "", "1", "", "", false},
        {"blank fields", "", "", "", "", false},
        {"condiment", "A7", "", "", "3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CElementID id;
        id.SetOrderID("1001");
        id.SetItemID(c.itemID);
        id.SetAddon(c.group, c.addon);
        id.SetCondimentNo(c.condiment);
        EXPECT_EQ(id.IsItem(), c.item);
    }
    // Both add-on numbers are present here, but the display line flag outweighs them.
    CElementID line;
    line.ComposeLineID("1001", LineSeat, 0);
    line.SetAddon("1", "1");
    EXPECT_FALSE(line.IsItem());
}

TEST(ElementID, ShortOrEmptyTextsReadSafely)
{
    CElementID id;
    // With no character at the flag position the text is neither an order element nor a display
    // line, so negating one test does not give the other.
    id.SetText("");
    EXPECT_EQ(id.GetOrderID(), "");
    EXPECT_EQ(id.GetLineFlag(), "");
    EXPECT_FALSE(id.IsOrderElement());
    EXPECT_FALSE(id.IsDisplayLine());
    EXPECT_EQ(id.GetCaptionLine(), -2);

    // The text is 55 characters long and ends inside the item ID columns. The getter trims what is
    // there, and the condiment columns past the end read as empty.
    id.SetText(Blanks(50) + "   XY");
    EXPECT_EQ(id.GetItemID(), "XY");
    EXPECT_EQ(id.GetCondimentNo(), "");
}

TEST(ElementID, PadHelpers)
{
    // PadNumber returns two characters, cutting from the left or padding on the left.
    EXPECT_EQ(CElementID::PadNumber("12345"), "45");
    EXPECT_EQ(CElementID::PadNumber("7"), " 7");
    EXPECT_EQ(CElementID::PadItemID("A7"), Blanks(48) + "A7");
    // The number is the count of blanks to add, not the final width: two letters and 3 give five
    // characters. The last argument puts the blanks in front when true.
    EXPECT_EQ(CElementID::PadText("ab", 3, true), "   ab");
    EXPECT_EQ(CElementID::PadText("ab", 3, false), "ab   ");
    // The one-allocation form is the padded text's tail.
    for (const char* text : {"", "7", "12", "123", " a ", "x y z"}) {
        // The widths lie below, at and above the text lengths: "123" in 2 must give "23", and "7"
        // in 3 two blanks and the 7. For -1, QString::right returns the whole string, so the
        // shorter form has to leave the text uncut as well.
        for (int width : {-1, 0, 1, 2, 3, 50}) {
            SCOPED_TRACE(QStringLiteral("\"%1\" in %2").arg(QLatin1String(text)).arg(width).toStdString());
            EXPECT_EQ(CElementID::RightAligned(QLatin1String(text), width),
                      CElementID::PadText(QLatin1String(text), width, true).right(width));
        }
    }
}

TEST(KDSString, StartsEmptyAndTakesValues)
{
    CKDSString s;
    EXPECT_EQ(s.Text, "");
    EXPECT_EQ(s.Value, 0);
    s.Set("Burger", 0x00D7);
    // Replacing the text must leave the value from the earlier Set in place.
    s.SetText("Fries");
    EXPECT_EQ(s.Text, "Fries");
    EXPECT_EQ(s.Value, 0x00D7);
}
