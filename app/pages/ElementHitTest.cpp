/*
 * Finds the screen element under a preview cell in two stages. The device's rectangles are tried
 * first, from the user's part through title, footer and user label to the order table. A cell
 * inside the order table is then judged by its content: the colour run read from the screen copy
 * is cut down to one word, and that word or the clicked character names the element. The
 * classifiers work on text alone, and no result is kept between calls.
 */
#include "app/pages/ElementHitTest.h"

#include "app/pages/ElementAttributes.h"
#include "stations/DosScreen.h"
#include "stations/VX7100.h"

#include <QRect>

namespace {

// Hit rectangles leave out their right and bottom edges, the user's part
// and its order table (a frame on those edges) keep them.
bool insideExclusive(const QRect& rect, int column, int row)
{
    // QRect::right() is left + width - 1, so a rectangle from column 0 with width 10 gives 9 here
    // and hits columns 0 to 8 only.
    return column >= rect.left() && column < rect.right() && row >= rect.top() && row < rect.bottom();
}

bool insideInclusive(const QRect& rect, int column, int row)
{
    return column >= rect.left() && column <= rect.right() && row >= rect.top() && row <= rect.bottom();
}

bool isPrintable(QChar c)
{
    // Printable means plain ASCII, so line-drawing characters fall outside and count as borders.
    return c.unicode() >= 0x20 && c.unicode() <= 0x7E;
}

bool isDigits(const QString& word)
{
    for (QChar c : word) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !word.isEmpty();
}

QString stripUnprintable(QString word)
{
    // Only the ends are stripped; an unprintable character between printable ones stays in the
    // word.
    while (!word.isEmpty() && !isPrintable(word.front()))
        word.remove(0, 1);
    while (!word.isEmpty() && !isPrintable(word.back()))
        word.chop(1);
    return word;
}

} // namespace

int CElementHitTest::HitTest(int column, int row, int user) const
{
    // This test comes first, so a title or footer cell outside this user's part gives -1 and not
    // that element.
    if (!insideInclusive(m_device.GetUserArea(user), column, row))
        return -1;
    if (insideExclusive(m_device.GetTitleArea(), column, row))
        return ElementScreenTitle;
    // Matched by index with the rectangles of GetFooterFields(): the order must be the same, and
    // there must be a type for each rectangle.
    static constexpr int footerTypes[] = {ElementPreviousOrders, ElementWaitingOrders, ElementPosInformation,
                                          ElementSystemInformation};
    const auto footer = m_device.GetFooterFields(user);
    for (size_t k = 0; k < footer.size(); ++k) {
        if (insideExclusive(footer[k], column, row))
            return footerTypes[k];
    }
    if (insideExclusive(m_device.GetUserLabelArea(user), column, row))
        return ElementUserLabel;
    // What is left in the user's part outside the table is background, including the right and
    // bottom edges that the rectangles above leave out.
    if (!insideInclusive(m_device.GetOrderArea(user), column, row))
        return ElementScreenDefault;
    return HitTestOrderTable(column, row, user);
}

int CElementHitTest::HitTestOrderTable(int column, int row, int user) const
{
    const CDosScreen& screen = m_device.GetDosScreen();
    int offset = 0;
    int attribute = 0;
    QString run;
    // A negative result means there is no run at the cell, so offset and run are not used then.
    if (screen.GetRunAt(column, row, offset, attribute, run) < 0)
        return ElementNone;
    const QChar clicked = run.at(offset);
    int panelColumn = 0;
    int panelRow = 0;
    // Words are looked for only inside a panel; elsewhere in the table the single character
    // decides.
    if (!m_device.FindOrderPanelCell(user, column, row, panelColumn, panelRow))
        return ClassifyBorderChar(clicked);
    return ClassifyPanelWord(PanelWord(run, offset), clicked);
}

CElementHitTest::Hit CElementHitTest::HitTestUsers(int column, int row) const
{
    const int first = HitTest(column, row, 0);
    // Both -1 and 0 from user 0 lead on to user 1 in two-user mode. In one-user mode they are
    // returned as they are, with user 0.
    if (m_device.GetUserModeKind() != 1 || first > 0)
        return {first, 0};
    return {HitTest(column, row, 1), 1};
}

QString CElementHitTest::PanelWord(const QString& run, int offset)
{
    if (offset < 0 || offset >= run.size() || run.at(offset) == QLatin1Char(' '))
        return {};
    // A border line may share the caption's colour: beside the clicked
    // character it parts words as a blank does, so "Paid" right after a
    // line is not read together with the timer before it.
    const auto parts = [](QChar c) { return c == QLatin1Char(' ') || !isPrintable(c); };
    // The search starts beside the clicked character. In "12:30|Paid", with a line character at
    // index 5, a click on index 6 gives end 10 and start 6, so the word is "Paid".
    int end = offset + 1;
    while (end < run.size() && !parts(run.at(end)))
        ++end;
    int start = offset;
    while (start > 0 && !parts(run.at(start - 1)))
        --start;
    return stripUnprintable(run.mid(start, end - start).trimmed());
}

// The order of the tests matters: fixed words first, then a colon, then the digit counts. "12:30"
// is the timer, "105" a normal order and "12" a panel number, unless the clicked character was a
// border, which makes it a table line. The fixed words match in exact case only.
int CElementHitTest::ClassifyPanelWord(const QString& word, QChar clicked)
{
    if (word == QLatin1String("Focused"))
        return ElementOrderFocus;
    if (word == QLatin1String("Normal"))
        return ElementNormalOrder;
    if (word == QLatin1String("Panel"))
        return ElementPanelAttribute;
    if (word == QLatin1String("Paid") || word == QLatin1String("Unpaid"))
        return ElementOrderStatus;
    if (word == QLatin1String("RUSH") || word == QLatin1String("FIRE"))
        return ElementOrderType;
    if (word.isEmpty())
        return ElementNone;
    if (word.contains(QLatin1Char(':')))
        return ElementOrderTimer;
    if (isDigits(word) && word.size() >= 3)
        return ElementNormalOrder;
    if (!isPrintable(clicked))
        return ElementTableLine;
    if (isDigits(word))
        return ElementPanelNumber;
    return ElementNone;
}

int CElementHitTest::ClassifyBorderChar(QChar clicked)
{
    if ((clicked >= QLatin1Char('0') && clicked <= QLatin1Char('9')) || clicked == QLatin1Char('>'))
        return ElementPanelNumber;
    if (clicked == QLatin1Char(' '))
        return ElementScreenDefault;
    return ElementTableLine;
}
