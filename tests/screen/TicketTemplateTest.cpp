/*
 * Checks the ticket template from its text to finished lines, without a link or a settings file.
 * The tokenizer and parser tests cut text into tags and literal runs. The fixture tests set a
 * template directly on a printer, fetch the tokens of one line and render them, or call the steps
 * in between: single tags, column widths, composing the left, centre and right parts, and layout
 * codes. A fake clock supplies the current time, and lines are 40 columns wide.
 */
#include "FakeClock.h"

#include "orders/Order.h"
#include "screen/ParsePrinterSetting.h"
#include "screen/TicketPrinter.h"
#include "screen/Tokenizer.h"

#include <gtest/gtest.h>

namespace {

QString Blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

QStringList Parse(const QString& text)
{
    QStringList tokens;
    CParsePrinterSetting().Parse(text, tokens);
    return tokens;
}

// An empty separator argument means the comma. With the flag false, leading separators are
// skipped, so ",,a,b" gives "a" at once; with true, the empty text before a separator counts as a
// token. When no separator is left, the whole rest is the token and found turns false.
TEST(TicketTokenizer, CutsAtTheSeparator)
{
    const CTokenizer tokenizer;
    QString token;
    QString rest = QStringLiteral(",,a,b");
    bool found = false;
    EXPECT_EQ(tokenizer.NextToken(token, rest, QString(), false, found), "a");
    EXPECT_TRUE(found);
    EXPECT_EQ(rest, "b");
    rest = QStringLiteral("<x");
    EXPECT_EQ(tokenizer.NextToken(token, rest, QStringLiteral("<"), true, found), "");
    EXPECT_TRUE(found);
    EXPECT_EQ(rest, "x");
    EXPECT_EQ(tokenizer.NextToken(token, rest, QStringLiteral("<"), true, found), "x");
    EXPECT_FALSE(found);
    EXPECT_TRUE(rest.isEmpty());
}

// Parsing appends a lower-case <cr> to any text, even an empty one, so the last line has an end
// too. Line breaks vanish without splitting a run: "a", a break and "b" give "ab". An opening
// bracket followed by another one before it closes is plain text.
TEST(TicketTemplateParse, CutsTagsAndLiteralRuns)
{
    struct Case {
        const char* name;
        QString text;
        QStringList tokens;
    };
    const std::vector<Case> cases{
        {"example", QStringLiteral("Table <TABLENUMBER><R><ORDERTIME><CR>"),
         {"Table ", "<TABLENUMBER>", "<R>", "<ORDERTIME>", "<CR>", "<cr>"}},
        {"line breaks mean nothing", QStringLiteral("a\r\nb<CR>\nc"), {"ab", "<CR>", "c", "<cr>"}},
        {"stray closing", QStringLiteral("a>b<B>"), {"a>b", "<B>", "<cr>"}},
        {"unclosed opening", QStringLiteral("x<y <C>"), {"x<y ", "<C>", "<cr>"}},
        {"empty", QString(), {"<cr>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse(c.text), c.tokens);
    }
}

class TicketTemplate : public ::testing::Test {
protected:
    // Renders template line n for the order alone.
    QString Line(int n, const COrder* order = nullptr)
    {
        QStringList tokens;
        // An index out of range leaves tokens empty, whatever they held before.
        printer.GetLineTokens(n, tokens);
        return printer.RenderLine(tokens, order, nullptr, nullptr);
    }

    // The clock must be declared before the ScopedClock that refers to it, so that it is also
    // destroyed after it. 12:34 differs from the times the tests give their orders, which shows
    // whether a tag printed the order's time or the current one.
    FakeClock clock{QDateTime(QDate(2026, 12, 13), QTime(12, 34, 0))};
    ScopedClock scoped{clock};
    CTicketPrinter printer;
};

TEST_F(TicketTemplate, AnyCaseOfCrEndsALine)
{
    printer.SetTemplate(QStringLiteral("a<cr>b<Cr>c <CR> d"));
    // Three line ends in the text and the appended one make four lines.
    EXPECT_EQ(printer.GetTemplateLineCount(), 4);
    QStringList tokens;
    EXPECT_TRUE(printer.GetLineTokens(2, tokens));
    EXPECT_EQ(tokens, (QStringList{"c ", "<CR>"}));
    EXPECT_FALSE(printer.GetLineTokens(-1, tokens));
    EXPECT_TRUE(tokens.isEmpty());
    // Literal text keeps its blanks and case; the appended line end makes
    // the text behind the last one a line.
    EXPECT_EQ(Line(3), " d" + Blanks(38) + "\r\n");
}

// The number in a tab tag is capped at the 40 columns of a line, so a huge value cannot blow up
// the text, and the letter may be lower case. Tags that need an order give nothing without one.
TEST_F(TicketTemplate, TabsGiveBlanksUpToTheLineWidth)
{
    struct Case {
        const char* tag;
        QString text;
    };
    for (const Case& c : std::vector<Case>{{"<T3>", Blanks(3)},
                                           {"<T0>", ""},
                                           {"<t12>", Blanks(12)},
                                           {"<T999999999>", Blanks(40)},
                                           {"<TABLENUMBER>", ""},
                                           {"<TIME>", ""}}) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(printer.RenderTag(QString::fromLatin1(c.tag), nullptr, nullptr, nullptr), c.text);
    }
    printer.SetTemplate(QStringLiteral("<T999999999>"));
    EXPECT_EQ(Line(0), Blanks(40) + "\r\n");
}

// A centre of 9 leaves (40 - 9) / 2 = 15 columns for each side, and the odd column is dropped, so
// the line has 39. A left part that is too long keeps its first 15 characters, a right part its
// last 15. Without a centre nothing is cut, and the line may grow past 40, here to 60.
TEST_F(TicketTemplate, ComposesLeftCentreAndRight)
{
    struct Case {
        const char* name;
        QString left, centre, right;
        QString line;
    };
    const QString longText = QStringLiteral("0123456789abcdefghij");
    const std::vector<Case> cases{
        {"centre of 9", "L", "123456789", "R", "L" + Blanks(14) + "123456789" + Blanks(14) + "R"},
        {"long left is cut", longText, "123456789", "", longText.left(15) + "123456789" + Blanks(15)},
        {"long right keeps its end", "", "123456789", longText, Blanks(15) + "123456789" + longText.right(15)},
        {"no centre cuts nothing", longText, "", longText + longText, longText + longText + longText},
        {"no centre fills between", "ab", "", "cd", "ab" + Blanks(36) + "cd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(printer.ComposeLine(c.left, c.centre, c.right), c.line + "\r\n");
    }
}

TEST_F(TicketTemplate, PrintedWidthCountsColumns)
{
    // Wide characters are not simply counted double: seven of them give 12, not 14.
    EXPECT_EQ(CTicketPrinter::GetTextWidth(QString(7, QChar(0x4E2D))), 12);
    EXPECT_EQ(CTicketPrinter::GetTextWidth(QStringLiteral("\u00e9\u00e8\u00fc")), 0);
    EXPECT_EQ(CTicketPrinter::GetTextWidth(QStringLiteral("ab\x1b\t")), 2);
    // A placeholder counts as two columns though it prints as a single 00 byte, which shifts
    // centred text with such codes.
    EXPECT_EQ(CTicketPrinter::GetTextWidth(QString(QChar(NulPlaceholder))), 2);
}

// Tag names match in any case and with blanks around them, and an unknown tag comes back as it was
// written. Status 0 prints as unpaid, the other two values tried as paid. The station number is -1
// because no settings were loaded.
TEST_F(TicketTemplate, OrderTags)
{
    COrder order;
    order.SetID(QStringLiteral("A-7"));
    order.SetReceivedTime(QDateTime(QDate(2026, 12, 13), QTime(9, 5, 0)));
    order.GetCaption().SetGuestTable(QStringLiteral("12"));
    struct Case {
        const char* tag;
        int status;
        QString text;
    };
    for (const Case& c : std::vector<Case>{{"<ORDERNUMBER>", 0, "A-7"},
                                           {" <tablenumber> ", 0, "12"},
                                           {"<ORDERSTATUS>", 0, "UNPAID"},
                                           {"<ORDERSTATUS>", -1, "PAID"},
                                           {"<ORDERSTATUS>", 3, "PAID"},
                                           {"<ORDERTIME>", 0, "09:05"},
                                           {"<ORDERTIME12H>", 0, "09:05 AM"},
                                           {"<ADDON>", 0, ""},
                                           {"<STATIONNUMBER>", 0, "-1"},
                                           {"<Unknown tag>", 0, "<Unknown tag>"}}) {
        SCOPED_TRACE(c.tag);
        order.SetStatus(c.status);
        EXPECT_EQ(printer.RenderTag(QString::fromLatin1(c.tag), &order, nullptr, nullptr), c.text);
    }
}

TEST_F(TicketTemplate, DateAndTimeFollowTheDefaultLocale)
{
    // The default locale belongs to the whole process and is put back at the end. The checks in
    // between use EXPECT, because a failing ASSERT would return before that and leave later tests
    // with German formats.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    COrder order;
    order.SetReceivedTime(QDateTime(QDate(2026, 12, 13), QTime(9, 5, 0)));
    EXPECT_EQ(printer.RenderTag(QStringLiteral("<DATE>"), &order, nullptr, nullptr), "13.12.26");
    EXPECT_EQ(printer.RenderTag(QStringLiteral("<TIME>"), &order, nullptr, nullptr), "09:05");
    EXPECT_EQ(printer.RenderTag(QStringLiteral("<DATE>"), nullptr, nullptr, nullptr), "");
    order.SetReceivedTime(QDateTime());
    // An order without a valid time prints this text, while a missing order prints nothing.
    EXPECT_EQ(printer.RenderTag(QStringLiteral("<TIME>"), &order, nullptr, nullptr), "Invalid DateTime");
    EXPECT_EQ(printer.RenderTag(QStringLiteral("<ORDERTIME>"), &order, nullptr, nullptr), "Invalid DateTime");
    QLocale::setDefault(previous);
}

TEST_F(TicketTemplate, AChangeWithAVoidIsNoAddonAndPrintsTheCurrentTime)
{
    COrder order;
    order.SetID(QStringLiteral("9"));
    order.SetReceivedTime(QDateTime(QDate(2026, 12, 13), QTime(11, 0, 0)));
    // AddNumbered takes over the item, so the lambda fetches the stored one by its index. That
    // pointer belongs to the order.
    auto add = [&](const QString& name, bool addon) {
        auto item = std::make_unique<CItem>();
        item->SetName(name);
        item->SetQty(1);
        const int index = order.GetItems().AddNumbered(order.GetElementID(), name, addon, std::move(item));
        return order.GetItemAt(index);
    };
    add(QStringLiteral("Soup"), true);
    EXPECT_EQ(printer.RenderTag(QStringLiteral("<ADDON>"), &order, nullptr, nullptr), "ADD-ON");

    // One voided item is enough to change the whole order: it no longer counts as an add-on
    // although Soup still does, and its time tags switch from the received 11:00 to the clock's
    // 12:34.
    CItem* voided = add(QStringLiteral("Cake"), false);
    voided->SetQty(0);
    voided->AddRemovedQty(1);
    EXPECT_EQ(printer.RenderTag(QStringLiteral("<ADDON>"), &order, nullptr, nullptr), "");
    EXPECT_EQ(printer.RenderTag(QStringLiteral("<ORDERTIME>"), &order, nullptr, nullptr), "12:34");
    EXPECT_EQ(printer.RenderTag(QStringLiteral("<ORDERTIME12H>"), &order, nullptr, nullptr), "12:34 PM");
}

TEST_F(TicketTemplate, ItemTagsPrintOnlyOnTheirLines)
{
    CItem item;
    item.SetName(QStringLiteral("Cake"));
    // Nothing is left of the item and two were removed, so <QTY> prints the removed count.
    item.SetQty(0);
    item.AddRemovedQty(2);
    CCondiment condiment;
    condiment.SetName(QStringLiteral("Cream"));
    auto tag = [&](const char* name, const CItem* i, const CCondiment* c) {
        return printer.RenderTag(QString::fromLatin1(name), nullptr, i, c);
    };
    EXPECT_EQ(tag("<QTY>", &item, nullptr), "2");
    EXPECT_EQ(tag("<VOID>", &item, nullptr), "VOID ");
    EXPECT_EQ(tag("<ITEMS>", &item, nullptr), "Cake");
    EXPECT_EQ(tag("<CONDIMENTS>", &item, nullptr), "");
    // On a condiment line the item is null, and the item tags must stay empty there.
    for (const char* name : {"<QTY>", "<VOID>", "<ITEMS>"})
        EXPECT_EQ(tag(name, nullptr, &condiment), "") << name;
    EXPECT_EQ(tag("<CONDIMENTS>", nullptr, &condiment), "Cream");

    // A separator prints a fixed text in place of a name, and no quantity.
    CItem separator;
    separator.SetSeparatorLine(true);
    EXPECT_EQ(tag("<ITEMS>", &separator, nullptr), "Add-on");
    EXPECT_EQ(tag("<QTY>", &separator, nullptr), "");
}

// The e and its accent become one character. The two marks after the blank have no letter to join
// and disappear, while the blank itself stays.
TEST_F(TicketTemplate, OutsideTextCannotForgeAPrinterByte)
{
    CItem item;
    // A decomposed accent composes; a stray combining mark is dropped.
    item.SetName(QStringLiteral("Cafe\u0301 \u0300\u0302"));
    EXPECT_EQ(printer.RenderTag(QStringLiteral("<ITEMS>"), nullptr, &item, nullptr), QStringLiteral("Caf\u00e9 "));
}

// The line end that parsing appends is the only token, so even an empty template feeds one line.
TEST_F(TicketTemplate, EmptyTemplateIsOneBlankLine)
{
    printer.SetTemplate(QString());
    EXPECT_EQ(printer.GetTemplateLineCount(), 1);
    EXPECT_EQ(Line(0), Blanks(40) + "\r\n");
}

// Each line starts left-aligned again, so "left" is not affected by the <R> before it. For "mid",
// (40 - 3) / 2 = 18 columns remain on each side: four letters and 14 blanks on the left, 18 blanks
// on the right.
TEST_F(TicketTemplate, AlignmentHoldsUntilTheLineEnds)
{
    printer.SetTemplate(QStringLiteral("<R>right<CR>left<C>mid<CR>"));
    EXPECT_EQ(Line(0), Blanks(35) + "right\r\n");
    EXPECT_EQ(Line(1), "left" + Blanks(14) + "mid" + Blanks(18) + "\r\n");
    EXPECT_EQ(Line(2), Blanks(40) + "\r\n");
}

TEST_F(TicketTemplate, ListKindsAndTheCondimentLine)
{
    printer.SetTemplate(QStringLiteral("head<CR><QTY> <items><CR>  <CONDIMENTS><ITEMS><CR>"));
    QStringList tokens;
    // 1 marks a line repeated for items, 2 one for condiments and 0 a plain line. The third line
    // has both tags, and the condiment tag wins.
    const int kinds[] = {0, 1, 2, 0};
    for (int n = 0; n < 4; ++n) {
        printer.GetLineTokens(n, tokens);
        EXPECT_EQ(CTicketPrinter::GetListKind(tokens), kinds[n]) << n;
    }
    EXPECT_EQ(printer.GetCondimentLineIndex(), 2);
    EXPECT_EQ(printer.FindLineEnd(1), 5);
    EXPECT_EQ(printer.FindLineEnd(4), -1);
    printer.SetTemplate(QStringLiteral("<ITEMS>"));
    // Without a condiment line the index equals the line count, one past the last line.
    EXPECT_EQ(printer.GetCondimentLineIndex(), 1);
}

TEST_F(TicketTemplate, LayoutCodesBecomeCharacters)
{
    // Each entry holds comma-separated hex values. Those set here belong to <B>, <PC> and <RED>;
    // the entries left empty give no code.
    QStringList codes(7);
    codes[0] = QStringLiteral("1b,45");
    codes[5] = QStringLiteral("00,00,1d,x,56");
    QStringList many;
    // 130 values go in to show that a code is cut at 127 characters.
    for (int i = 0; i < 130; ++i)
        many << QStringLiteral("41");
    codes[6] = many.join(',');
    printer.SetCodeTexts(codes);
    EXPECT_EQ(printer.GetLayoutCode(QStringLiteral("<B>")), QStringLiteral("\x1b" "E"));
    // An unreadable value reads as 0.
    const QString nul{QChar(NulPlaceholder)};
    // Each 00 becomes the placeholder, so the text can carry it until it is sent.
    EXPECT_EQ(printer.GetLayoutCode(QStringLiteral("<PC>")), nul + nul + QChar(0x1d) + nul + QChar(0x56));
    EXPECT_EQ(printer.GetLayoutCode(QStringLiteral("<RED>")), QString(127, QLatin1Char('A')));
    EXPECT_EQ(printer.GetLayoutCode(QStringLiteral("</I>")), "");
    EXPECT_EQ(printer.GetLayoutCode(QStringLiteral("<ITEMS>")), "");
}

} // namespace
