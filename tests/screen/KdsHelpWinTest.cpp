/*
 * Shows the key help window on a simulated screen and reads its rows, colours and layout back. The
 * fixture builds a key map, clears every assignment and hands the map to the window; each test
 * then binds the commands it needs, calls Show and usually Draw. GetView and GetCaptions tell what
 * the window laid out, while Line reads what reached the screen, so the two can be compared.
 */
#include "screen/KdsHelpWin.h"

#include "common/VXSetting.h"
#include "stations/KDSKeyEvent.h"
#include "stations/KeyCommand.h"

#include "CellLinkTest.h"

namespace {

// These match the Windows virtual-key codes. The window names the letter keys in small letters, so
// 65 appears as "a" and 72 as "h".
constexpr int Enter = 13, kUpArrow = 38, kKeyA = 65, kKeyH = 72;
// Rows of the help in the rectangle (0, 0, 80, 24): the table's frame on
// rows 1 and 23, its lines from row 2, the toggle hint on row 22.
constexpr int kHeaderRow = 2, kToggleRow = 22;
// The margin of 8 on each side gives 0 + 8 and 80 - 8. Both columns belong to the frame, which
// leaves 72 - 8 - 1 = 63 cells for text.
constexpr int kTableLeft = 8, kTableRight = 72;

class KdsHelpWinTest : public CellLinkTest {
protected:
    void SetUp() override
    {
        CellLinkTest::SetUp();
        settings.SetSummaryWindowAttr(0x0207, SettingUserIndex::A);
        settings.SetSummaryTextAttr(0x0F00, SettingUserIndex::A);
        map.BuildKeyMap(settings, SettingUserIndex::A);
        // Only the keys a test binds are listed.
        for (int command = 0; command < 1000; ++command) {
            // Some numbers in this range have no key, and GetKey then returns null.
            if (CKDSKey* key = map.GetKey(command))
                key->SetAssignment(QString());
        }
        window.SetKeyMap(&map);
        window.SetRect(0, 0, 80, 24);
        window.LoadSettings(settings, SettingUserIndex::A);
    }

    // An assignment is the key code in three digits followed by three zeros: 13 becomes "013000".
    // The command must have a key in the map, as the pointer is used unchecked.
    void Bind(int command, int code) { map.GetKey(command)->SetAssignment(QString::asprintf("%03d000", code)); }

    // The text of a table line, inside the frame.
    QString Line(int row) const { return link.Screen().RowText(row).mid(kTableLeft + 1, 63); }

    // Pads to 31 + 15 + 17 = 63 cells, the full line. The last column itself is 16 wide, and the
    // extra blank stands for the cell left over.
    static QString Columns(const QString& operation, const QString& key, const QString& shortcut)
    {
        return operation.leftJustified(31) + key.leftJustified(15) + shortcut.leftJustified(17);
    }

    CVXSetting settings;
    CKDSKeyEvent map;
    CKdsHelpWin window;
};

} // namespace

TEST_F(KdsHelpWinTest, BoundKeysInOrderOfTheirNamesUnderAHeader)
{
    Bind(CmdUnbump, kUpArrow);
    Bind(CmdSummary, kKeyA);
    Bind(CmdBump, Enter);
    Bind(CmdBumpSecond, kKeyH);
    window.Show(0, true);
    window.Draw(&link);

    const PopupView view = window.GetView();
    EXPECT_EQ(view.table, (KDSRect{kTableLeft, 1, kTableRight, 23})); // margins of 8
    // Entries are sorted by key name (Enter, UArrow, a) and not by caption, which would put
    // Summary before Unbump. CmdBumpSecond adds no caption: its key h joins the Bump line.
    EXPECT_EQ(window.GetCaptions(), (QStringList{"Bump", "Unbump", "Summary*"}));
    // Capitals before small letters; a second binding goes under "Shortcut".
    EXPECT_EQ(Line(kHeaderRow), Columns("Operation", "Key", "Shortcut"));
    EXPECT_EQ(Line(3), Columns("Bump", "Enter", "h"));
    EXPECT_EQ(Line(4), Columns("Unbump", "UArrow", ""));
    EXPECT_EQ(Line(5), Columns("Summary*", "a", ""));
    EXPECT_EQ(Line(6).trimmed(), QString());
    EXPECT_EQ(Line(kToggleRow).trimmed(), QStringLiteral("* Toggle"));
    EXPECT_EQ(link.Screen().RowText(1).mid(35, 9), QStringLiteral("Help Menu"));

    const CSimScreen screen = link.Screen();
    EXPECT_TRUE(CellsHaveColours(screen, 9, kHeaderRow, 63, 1, 0x02, 0x07)); // the window attribute
    EXPECT_TRUE(CellsHaveColours(screen, 9, 3, 63, 1, 0xED, 0xE0));         // odd lines
    EXPECT_TRUE(CellsHaveColours(screen, 9, 4, 63, 1, 0xEF, 0xE0));         // even lines
    EXPECT_TRUE(CellsHaveColours(screen, 9, kToggleRow, 63, 1, 0xEF, 0xE0));
    EXPECT_TRUE(CellsHaveColours(screen, 9, 6, 63, 1, 0x0F, 0x00)); // emptied lines in the text colour
    EXPECT_EQ(view.above.text, QString());
    EXPECT_EQ(view.below.text, QString());

    // Hidden, it sends nothing.
    window.Show(0, false);
    // Forgets the frames of the first draw, so that the check below speaks only of the hidden one.
    link.ClearFrames();
    window.Draw(&link);
    EXPECT_TRUE(link.Frames().isEmpty());
}

TEST_F(KdsHelpWinTest, ColumnsTakeHalfTheLineAndTwoQuarters)
{
    struct Case {
        int right;
        int line;
        std::array<int, 3> widths;
    };
    // A 75-cell rectangle has a margin of 7 and a line of 60 cells; 80 cells a line of 63.
    const Case cases[] = {{75, 60, {30, 15, 15}}, {80, 63, {31, 15, 16}}};
    Bind(CmdBump, Enter);
    for (const Case& c : cases) {
        window.SetRect(0, 0, c.right, 24);
        window.LoadSettings(settings, SettingUserIndex::A);
        window.Show(0, true);
        EXPECT_EQ(window.GetView().cellWidths.value(0), c.line) << c.right;
        EXPECT_EQ(window.GetColumnWidths(), c.widths) << c.right;
    }
}

TEST_F(KdsHelpWinTest, MoreEntriesThanLinesAreCountedBelow)
{
    for (int command = 0; command < CKDSKeyEvent::kMainKeyCount; ++command) {
        // The codes run through the 26 letters and start again, so command 26 shares its key with
        // command 0. Commands with the same key must still get separate entries.
        if (CKDSKey* key = map.GetKey(command))
            key->SetAssignment(QString::asprintf("%03d000", kKeyA + command % 26));
    }
    window.Show(0, true);
    window.Draw(&link);

    const QStringList captions = window.GetCaptions();
    // Lines 3 to 21 take an entry each; the toggle's line takes none.
    ASSERT_GT(captions.size(), 19);
    // Rows 3 to 21 hold 19 entries, so the last index shown is 18.
    EXPECT_EQ(window.GetLastShown(), 18);
    EXPECT_TRUE(Line(21).startsWith(captions[18]));
    EXPECT_EQ(Line(kToggleRow).trimmed(), QStringLiteral("* Toggle"));
    const PopupView view = window.GetView();
    // The entries left over are right-justified in three cells: 30 captions would give " 11".
    EXPECT_EQ(view.below.text, QStringLiteral("%1").arg(captions.size() - 19, 3));
    EXPECT_EQ(link.Screen().RowText(23).mid(68, 3), view.below.text);
    EXPECT_EQ(view.above.text, QString());
}

TEST_F(KdsHelpWinTest, AScreenWithoutKeysShowsOnlyTheToggle)
{
    Bind(CmdBump, Enter);
    // The binding belongs to number 0, so showing number 2 finds no keys. The header row stays
    // blank too.
    window.Show(2, true);
    window.Draw(&link);

    EXPECT_TRUE(window.GetCaptions().isEmpty());
    for (int row = kHeaderRow; row < kToggleRow; ++row)
        EXPECT_EQ(Line(row).trimmed(), QString()) << row;
    EXPECT_EQ(Line(kToggleRow).trimmed(), QStringLiteral("* Toggle"));
    const PopupView view = window.GetView();
    EXPECT_EQ(view.title.text, QStringLiteral("Help Menu"));
    EXPECT_EQ(view.below.text, QString());
}
