/*
 * Tests the two kinds of special grid cell, a combo box with tickable entries and a button that
 * runs a callback, on a table that is really shown. A combo cell's text is its ticked entries
 * joined by "; ": opening the editor ticks what the text names, and closing it writes the ticks
 * back in list order. The combo tests call the delegate's editor steps by hand in the order a view
 * would, while the button tests mostly use mouse clicks.
 */
#include "settingslib/CheckComboBox.h"
#include "settingslib/FilterGrid.h"
#include "settingslib/GridCellButton.h"
#include "settingslib/GridCellCombo.h"

#include "WaitLimit.h"

#include <QApplication>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A one-row table whose cell (0, 0) holds the text, drawn with the delegate.
class GridCellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.setRowCount(1);
        table.setColumnCount(2);
        table.resize(400, 200);
        table.setColumnWidth(0, 150);
        table.setItem(0, 0, new QTableWidgetItem);
        table.show();
        // Cell rectangles and clicks need a window that is laid out and on screen. If it does not
        // appear in time, the fatal assertion keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table, kWaitLimitMs));
    }
    QTableWidgetItem& cell() { return *table.item(0, 0); }
    QRect cellRect() { return table.visualItemRect(table.item(0, 0)); }

    // What a station cell holds after its editor opened and closed.
    QString editStations(CGridCellCombo& combo, const QString& text, const std::function<void(CInPlaceList&)>& change)
    {
        cell().setText(text);
        // The choices are kept on the cell, so they must be there before the editor is made from
        // its index.
        CGridCellCombo::SetChoices(cell(), CFilterGrid::StationChoices());
        const QModelIndex index = table.model()->index(0, 0);
        // The editor is a child of the viewport, but the pointer deletes it first, when this
        // helper returns; Qt then takes it off its parent.
        std::unique_ptr<QWidget> editor(combo.createEditor(table.viewport(), QStyleOptionViewItem(), index));
        combo.setEditorData(editor.get(), index);
        change(static_cast<CInPlaceList&>(*editor));
        combo.setModelData(editor.get(), table.model(), index);
        return cell().text();
    }

    QTableWidget table;
};

QStringList tickedOf(const CCheckComboBox& box)
{
    QStringList ticked;
    for (int i = 0; i < box.count(); ++i) {
        if (box.GetCheck(i))
            ticked << box.itemText(i);
    }
    return ticked;
}

} // namespace

TEST_F(GridCellTest, ComboCellTicksWhatItsTextNames)
{
    CGridCellCombo combo;
    QStringList opened;
    // Unticking 5 while the list is open must remove just that entry from the text. The ticks seen
    // on opening are kept to check the reading side as well.
    EXPECT_EQ(editStations(combo, QStringLiteral("1; 5; 7"),
                           [&](CInPlaceList& list) {
                               opened = tickedOf(list);
                               list.SetCheck(list.FindExactString(QStringLiteral("5")), false);
                           }),
              "1; 7");
    EXPECT_EQ(opened, (QStringList{"1", "5", "7"}));

    // Even an unedited cell is rewritten in normal form. "7; 1; 7" loses its double and is put in
    // list order, and 250 goes because the stations end at 199. "1;5" lacks the space, so it is
    // one piece that names no entry.
    const struct {
        const char* text;
        const char* result;
    } unchanged[] = {{"7; 1; 7", "1; 7"}, {"250", ""}, {"3; 250; 199", "3; 199"}, {"", ""}, {"1; ", "1"},
                     {"1;5", ""}};
    for (const auto& c : unchanged)
        EXPECT_EQ(editStations(combo, QString::fromUtf8(c.text), [](CInPlaceList&) {}), c.result) << c.text;
}

TEST_F(GridCellTest, CheckComboFindsAndSplitsExactly)
{
    CCheckComboBox box;
    for (const char* entry : {"", "1", "10", "Screen 1"})
        box.AddEntry(QString::fromUtf8(entry));
    // The whole entry must match, so "1" does not stop at "10", and case counts too. An empty text
    // finds the empty entry at index 0 rather than giving -1.
    EXPECT_EQ(box.FindExactString(QStringLiteral("1")), 1);
    EXPECT_EQ(box.FindExactString(QStringLiteral("screen 1")), -1);
    EXPECT_EQ(box.FindExactString(QString()), 0);

    QStringList pieces{QStringLiteral("kept")};
    // Pieces are added behind what the list already holds, and the result counts only the new
    // ones: "1", an empty one and "10". The separator at the end adds no further piece.
    EXPECT_EQ(CCheckComboBox::SplitText(QStringLiteral("1; ; 10; "), pieces), 3);
    EXPECT_EQ(pieces, (QStringList{"kept", "1", "", "10"}));
    EXPECT_EQ(CCheckComboBox::SplitText(QString(), pieces), 0);
}

// Clicking an entry of the open list ticks it and keeps the list open.
TEST_F(GridCellTest, ClickOnAnEntryTogglesItsMark)
{
    CCheckComboBox box;
    for (const char* entry : {"a", "b", "c"})
        box.AddEntry(QString::fromUtf8(entry));
    box.show();
    box.showPopup();
    QAbstractItemView* list = box.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window(), kWaitLimitMs));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(2, 0)).center());
    EXPECT_EQ(box.GetCheckedText(), "b; c");
    EXPECT_TRUE(list->isVisible());
}

TEST_F(GridCellTest, ButtonCellRunsItsCallbackOnlyOnTheButton)
{
    // The table is the parent and deletes the delegate; setItemDelegateForColumn itself takes no
    // ownership.
    auto* button = new CGridCellButton(&table);
    table.setItemDelegateForColumn(0, button);
    cell().setText(QStringLiteral("old"));
    int calls = 0;
    const QRect rect = cellRect();
    // Both points lie 4 pixels inside the cell: this one on the button, the other on the text.
    const QPoint rightEdge(rect.right() - 4, rect.center().y());
    const QPoint leftEdge(rect.left() + 4, rect.center().y());

    // No callback is set yet, so even a click on the button leaves the text alone.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, rightEdge);
    EXPECT_EQ(cell().text(), "old");

    int marker = 0;
    // The data pointer comes back to the callback unchanged, and the text it returns replaces the
    // cell's text.
    button->SetCallback(
        [&](void* data, QAbstractItemView* grid, int row, int column, const QString& text) {
            ++calls;
            EXPECT_EQ(data, &marker);
            EXPECT_EQ(grid, &table);
            EXPECT_EQ(row, 0);
            EXPECT_EQ(column, 0);
            return text + QStringLiteral(" + new");
        },
        &marker);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, leftEdge);
    EXPECT_EQ(calls, 0);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, rightEdge);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cell().text(), "old + new");

    // An edit start runs it too, and opens no editor.
    table.editItem(&cell());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(table.indexWidget(table.model()->index(0, 0)), nullptr);
}

TEST_F(GridCellTest, ButtonAreaSitsAtTheRightEdge)
{
    // In these cases the area is as wide as the cell is high plus 5, but no wider than the cell,
    // and ends 2 pixels past its right edge. A cell 100 by 20 gives width 25 from x 77; one 16
    // wide caps it at 16. The height stays 16 and is centred, so a cell 10 high puts the top at
    // -3.
    const struct {
        QRect cell;
        QRect area;
    } cases[] = {
        {QRect(0, 0, 100, 20), QRect(77, 2, 25, 16)},
        {QRect(10, 10, 16, 20), QRect(12, 12, 16, 16)},
        {QRect(0, 0, 100, 10), QRect(87, -3, 15, 16)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGridCellButton::ButtonArea(c.cell, 2, 16), c.area) << c.cell.width() << "x" << c.cell.height();

    QTableWidgetItem item;
    // The extra text is kept on the item as a string, so its leading zero survives.
    CGridCellButton::SetExtraText(item, QStringLiteral("013000"));
    EXPECT_EQ(CGridCellButton::GetExtraText(item), "013000");
}
