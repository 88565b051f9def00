/*
 * Puts questions to a dialog and checks its prompt, size, drawing and touch answers. The size
 * follows from the title, lines, type and key names, so a question is filled in that way first and
 * centred last. A draw sends the box once and then stays quiet until the lines are cleared for the
 * next question or a refused draw has to be repeated. The yes and no touch zones exist only after
 * the prompt has been shown, whereas a status choice answers anywhere in its rectangle.
 */
#include "screen/KDSDialog.h"

#include "CellLinkTest.h"

namespace {

class KDSDialogTest : public CellLinkTest {
protected:
    // The user view's order: lines, type, order, key names, then centred.
    void Ask(const QString& title, const QStringList& lines, void (CKDSDialog::*type)(), const QString& yes,
             const QString& no)
    {
        // Clearing also starts a new question: without it, a dialog that was already drawn would
        // send nothing for the new lines.
        dialog.ClearLines();
        dialog.SetTitle(title);
        for (const QString& line : lines)
            dialog.AddLine(line);
        (dialog.*type)();
        dialog.SetOrderId(QStringLiteral("101"));
        dialog.SetKeyNames(yes, no);
        // Needs the final size, so it comes after everything that can change it. The unpaid
        // question has two lines of 20 characters and is 22 by 6, which gives column (80 - 22) / 2
        // = 29 and row (24 - 6) / 2 = 9.
        dialog.SetPosition((80 - dialog.GetWidth()) / 2, (24 - dialog.GetHeight()) / 2);
    }

    void AskUnpaid(const QString& yes = QStringLiteral("Y"), const QString& no = QStringLiteral("N"))
    {
        Ask(QStringLiteral("UNPAID ORDER"), {QStringLiteral("Order 101 is Unpaid."), QStringLiteral("Confirm bumping off?")},
            &CKDSDialog::SetTypeUnpaidBump, yes, no);
    }

    CKDSDialog dialog;
};

} // namespace

TEST_F(KDSDialogTest, PromptAndSizeFollowTypeAndKeyNames)
{
    struct Case {
        const char* name;
        void (CKDSDialog::*type)();
        QString title;
        QStringList lines;
        QString yes, no;
        QString prompt;
        // The width is the longest of title, lines and prompt plus 2 for the frame. The height is
        // the number of lines plus 2, and 2 more when there is a prompt.
        int width, height;
    };
    const QString title = QStringLiteral("Confirm");
    // At 26 characters this title is longer than its only line, so it sets the width: 26 + 2 = 28.
    const QString wideTitle = QStringLiteral("Enter Order #7 Status: now");
    // The first line has 36 characters, hence the width of 38. Two lines give a height of 6 with a
    // prompt and 4 without.
    const QStringList two{QStringLiteral("Order #7 contains outstanding items."), QStringLiteral("Bump off anyway?")};
    // A key without a name drops its half of the prompt, and a message has a fixed prompt of 25
    // characters, so 27 wide. Width counts cells, not characters: 14 two-cell characters take 28
    // cells, plus 2 is 30.
    const Case cases[] = {
        {"both names", &CKDSDialog::SetTypeOutstandingBump, title, two, "Y", "N", "Y:Yes  N:No", 38, 6},
        {"yes name only", &CKDSDialog::SetTypeOutstandingBump, title, two, "Y", "", "Y:Yes", 38, 6},
        {"no name only", &CKDSDialog::SetTypePark, title, {"Do you want to park #7?"}, "", "Space", "Space:No", 25, 5},
        {"no names", &CKDSDialog::SetTypeUnpaidBump, title, two, "", "", "", 38, 4},
        {"message", &CKDSDialog::SetTypeMessage, title, {"Printer offline"}, "", "", "Press any key to continue", 27, 5},
        {"wide title", &CKDSDialog::SetTypeStatusChoice, wideTitle, {"Paid"}, "", "", "", 28, 3},
        {"two-cell characters", &CKDSDialog::SetTypeMessage, title, {"\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00"
                                                               "\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00"},
         "", "", "Press any key to continue", 30, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ask(c.title, c.lines, c.type, c.yes, c.no);
        EXPECT_EQ(dialog.GetPromptText(), c.prompt);
        EXPECT_EQ(dialog.GetWidth(), c.width);
        EXPECT_EQ(dialog.GetHeight(), c.height);
        const KDSRect r = dialog.GetRect();
        // The right and bottom edges lie just outside the box, so plain differences give its size.
        EXPECT_EQ(r.right - r.left, c.width);
        EXPECT_EQ(r.bottom - r.top, c.height);
    }
}

TEST_F(KDSDialogTest, TypeSettersAndTests)
{
    dialog.SetTypeUnpaidBump();
    EXPECT_TRUE(dialog.IsTypeUnpaidBump());
    dialog.SetTypeOutstandingBump();
    EXPECT_TRUE(dialog.IsTypeOutstandingBump());
    // Setting a type replaces the one before; two tests must not be true at once.
    EXPECT_FALSE(dialog.IsTypeUnpaidBump());
    dialog.SetTypeStatusChoice();
    EXPECT_TRUE(dialog.IsTypeStatusChoice());
    dialog.SetTypePark();
    EXPECT_TRUE(dialog.IsTypePark());
    dialog.SetTypeMessage();
    EXPECT_EQ(dialog.GetType(), DialogMessage);
    EXPECT_FALSE(dialog.IsTypePark());
}

TEST_F(KDSDialogTest, KeyNamesWithInsertMarksStayAsTheyAre)
{
    // Inserting the names one after the other would take the "%2" of the first name for the place
    // of the second. Both names have to come out unchanged.
    AskUnpaid(QStringLiteral("%2"), QStringLiteral("%1"));
    EXPECT_EQ(dialog.GetPromptText(), QStringLiteral("%2:Yes  %1:No"));
}

TEST_F(KDSDialogTest, DrawsFramedBoxWithCentredTitleOnce)
{
    AskUnpaid();
    dialog.Draw(&link);
    EXPECT_TRUE(MatchesGoldenScreen(QStringLiteral("dialog-unpaid"), link.Dump()));
    const KDSRect r = dialog.GetRect();
    EXPECT_TRUE(CellsHaveColours(link.Screen(), r.left, r.top, r.right - r.left, r.bottom - r.top, 0xD4, 0x00));
    EXPECT_FALSE(dialog.IsRedrawPending());

    // A line added after the draw waits for the next question.
    link.ClearFrames();
    dialog.AddLine(QStringLiteral("Late line"));
    dialog.Draw(&link);
    EXPECT_TRUE(link.Frames().isEmpty());

    dialog.ClearLines();
    dialog.Draw(&link);
    EXPECT_FALSE(link.Frames().isEmpty());
}

TEST_F(KDSDialogTest, RefusedFirstDrawIsSentWholeOnceTheLinkIsBack)
{
    AskUnpaid();
    // With the link refusing writes, the draw must not count as done: the redraw stays pending and
    // the touch zones stay closed.
    link.RefuseWrites(21);
    dialog.Draw(&link);
    EXPECT_TRUE(dialog.IsRedrawPending());
    EXPECT_EQ(dialog.HitTest(35, 14), -1) << "no zone before the prompt was shown";

    ASSERT_TRUE(link.Reconnect());
    link.ClearFrames();
    dialog.Draw(&link);
    EXPECT_FALSE(dialog.IsRedrawPending());
    // The refused box is sent again as a whole, not just the part that was still due.
    EXPECT_EQ(link.FramesOf(ControllerCommand::Box).size(), 1);
    EXPECT_TRUE(MatchesGoldenScreen(QStringLiteral("dialog-unpaid"), link.Dump()));
}

TEST_F(KDSDialogTest, TouchZones)
{
    struct Case {
        const char* name;
        void (CKDSDialog::*type)();
        QString yes, no;
        // For "Y:Yes  N:No" the yes zone is columns 0 to 6, the answer and the two blanks after
        // it, and the no zone is 7 to 12, two past the text. Longer names move the text but not
        // these widths: "Clear" starts at 11, yet the no zone still ends at 12.
        int columnFromPrompt; // relative to the prompt's first column
        int rowFromPrompt;
        int expected;
    };
    const Case cases[] = {
        {"yes first cell", &CKDSDialog::SetTypeUnpaidBump, "Y", "N", 0, 0, CKDSDialog::kHitYes},
        {"yes last cell", &CKDSDialog::SetTypeUnpaidBump, "Y", "N", 6, 0, CKDSDialog::kHitYes},
        {"no first cell", &CKDSDialog::SetTypeOutstandingBump, "Y", "N", 7, 0, CKDSDialog::kHitNo},
        {"no last cell", &CKDSDialog::SetTypeOutstandingBump, "Y", "N", 12, 0, CKDSDialog::kHitNo},
        {"after no", &CKDSDialog::SetTypeUnpaidBump, "Y", "N", 13, 0, -1},
        {"before prompt", &CKDSDialog::SetTypeUnpaidBump, "Y", "N", -1, 0, -1},
        {"other row", &CKDSDialog::SetTypeUnpaidBump, "Y", "N", 0, -1, -1},
        {"long names keep the widths", &CKDSDialog::SetTypeUnpaidBump, "Enter", "Clear", 12, 0, CKDSDialog::kHitNo},
        {"long names, past the no zone", &CKDSDialog::SetTypeUnpaidBump, "Enter", "Clear", 13, 0, -1},
        {"park has none", &CKDSDialog::SetTypePark, "Y", "N", 0, 0, -1},
        {"message has none", &CKDSDialog::SetTypeMessage, "Y", "N", 0, 0, -1},
        {"status answers anywhere", &CKDSDialog::SetTypeStatusChoice, "Y", "N", 0, -2, CKDSDialog::kHitStatus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ask(QStringLiteral("Title"), {QStringLiteral("A line of the question")}, c.type, c.yes, c.no);
        dialog.Draw(&link);
        const KDSRect r = dialog.GetRect();
        const QString prompt = dialog.GetPromptText();
        // The prompt is centred in the box: the question's 22 characters make it 24 wide, so an
        // 11-character prompt starts at (24 - 11) / 2 = 6.
        const int promptColumn = r.left + (r.right - r.left - int(prompt.size())) / 2;
        // The top frame, the single line and a blank row come before the prompt. A status choice
        // has no prompt and is only 3 high, which is why its case goes 2 rows up to land inside.
        const int promptRow = r.top + 3;
        EXPECT_EQ(dialog.HitTest(promptColumn + c.columnFromPrompt, promptRow + c.rowFromPrompt), c.expected);
    }
}

TEST_F(KDSDialogTest, StatusChoiceAnswersInsideOnlyAndNoZoneBeforeTheFirstDraw)
{
    Ask(QStringLiteral("Enter Order #5 Status:"), {QStringLiteral("Paid"), QStringLiteral("Unpaid")},
        &CKDSDialog::SetTypeStatusChoice, QString(), QString());
    const KDSRect r = dialog.GetRect();
    // No draw has happened yet; a status choice does not wait for one.
    EXPECT_EQ(dialog.HitTest(r.left, r.top), CKDSDialog::kHitStatus);
    EXPECT_EQ(dialog.HitTest(r.right - 1, r.bottom - 1), CKDSDialog::kHitStatus);
    EXPECT_EQ(dialog.HitTest(r.right, r.top), -1);
    EXPECT_EQ(dialog.HitTest(r.left, r.bottom), -1);
    EXPECT_EQ(dialog.HitTest(r.left - 1, r.top), -1);

    // A yes/no question not yet drawn has no zone.
    AskUnpaid();
    const KDSRect q = dialog.GetRect();
    // Walks the whole prompt row, which is the one just above the bottom frame.
    for (int column = q.left; column < q.right; ++column)
        EXPECT_EQ(dialog.HitTest(column, q.bottom - 2), -1) << column;
}
