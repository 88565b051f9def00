/*
 * Checks the key assignment grid from its fixed row tables, through the table widget it fills, to
 * the user options it reads and writes. The expected tables are put together from shared and
 * table-specific lists and compared entry by entry. The grid tests share a fixture that ties a
 * builder to an empty widget; cells exist only after a table kind has been set, so a test sets one
 * before it touches a cell. Rows are numbered as in the tables, from 1, while the widget counts
 * the same rows from 0.
 */
#include "settingslib/KeyAssignGrid.h"

#include "common/LanguageManager.h"
#include "common/VXSetting.h"

#include "UserValueSnapshot.h"
#include "WaitLimit.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

#include <set>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using U = SettingUserIndex;
constexpr int None = CKeyAssignmentGridRow::kNoOption;

// One expected entry. enable has three meanings: an option number, None for a function without a
// flag such as rows 10 and 11, or Heading.
struct RowCase {
    int row;
    LanguageTextId text;
    const char* english;
    int enable; // -2 marks a heading
    int key1;
    int key2;
};
// Must differ from None, or a function without a flag would be expected to be a heading.
constexpr int Heading = -2;

// Rows 1 to 18 of both tables, in reading order.
const std::vector<RowCase> kGeneralRows = {
    {1, 10850, "General Function Key", Heading, None, None},
    {2, 50100, "Refresh", 112, 113, None},
    {3, 50101, "Bump", 114, 115, 116},
    {4, 50102, "Unbump", 117, 118, 119},
    {5, 50103, "Item bump/unbump", 120, 121, 122},
    {6, 50104, "Highlight first", 123, 124, None},
    {7, 50105, "Highlight last", 125, 126, None},
    {8, 50106, "Highlight next", 127, 128, 129},
    {9, 50107, "Highlight previous", 130, 131, 132},
    {10, 50108, "Dialog button yes", None, 133, None},
    {11, 50109, "Dialog button no", None, 134, None},
    {12, 50110, "Page down", 135, 136, None},
    {13, 50111, "Page up", 137, 138, None},
    {14, 50112, "Transfer order to other station", 139, 140, None},
    {15, 50113, "#Panels/Screen", 141, 142, 143},
    {16, 50114, "Next item", 144, 145, 146},
    {17, 50115, "Previous item", 147, 148, 149},
    {18, 50116, "Show /hide order status dialog", 150, 151, None},
};

// Rows 22 to 27 of both tables.
const std::vector<RowCase> kSummaryAndTrainingRows = {
    {22, 10851, "Summary Key", Heading, None, None},
    {23, 50125, "Summary*", 158, 159, 160},
    {24, 50126, "Page down", 161, 162, None},
    {25, 50127, "Page up", 163, 164, None},
    {26, 10852, "Training Key", Heading, None, None},
    {27, 50129, "Training*", 165, 166, 167},
};

const std::vector<RowCase> kTableAMiddle = {
    {19, 50142, "Move User Focus", 172, 173, 174},
    {20, 50143, "Sort orders by", 178, 179, 180},
    {21, 50117, "Help Menu*", 152, 153, 154},
};

// Two picture rows come first here, so the parking rows sit two lower than in table B: options 2,
// 3 and 4 are row 31 here and row 29 there.
const std::vector<RowCase> kTableAEnd = {
    // The picture and parking page rows keep the ids stations read, though
    // their names look swapped.
    {28, 50130, "Picture previous", 168, 169, None},
    {29, 50131, "Picture next", 170, 171, None},
    {30, 10857, "Parking Key", Heading, None, None},
    {31, 50138, "Park Order", 2, 3, 4},
    {32, 50139, "Parked orders list*", 5, 6, 7},
    {33, 50140, "Page Up", 8, 9, None},
    {34, 50141, "Page Down", 10, 11, None},
};

// Entries are compared by position, so the order of this list is part of the check. After the 18
// general rows, row 20 is at index 18 and row 19 at index 19, which is why a row number can't be
// taken from an index.
const std::vector<RowCase> kTableBMiddle = {
    {20, 50117, "Help Menu*", 152, 153, 154}, // read before row 19
    {19, 50142, "Move User Focus", 172, 173, 174},
    {21, 50118, "Exit", 155, 156, 157},
};

const std::vector<RowCase> kTableBEnd = {
    {28, 10857, "Parking Key", Heading, None, None},
    {29, 50138, "Park Order", 2, 3, 4},
    {30, 50139, "Parked orders list*", 5, 6, 7},
    {31, 50140, "Page Up", 8, 9, None},
    {32, 50141, "Page Down", 10, 11, None},
};

std::vector<RowCase> operator+(std::vector<RowCase> a, const std::vector<RowCase>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void ExpectTable(const CKeyAssignmentGridRows& rows, const std::vector<RowCase>& expected)
{
    // Ends the helper before the loop could index past a shorter table. It returns from this
    // helper only, so the caller still goes on to its next table.
    ASSERT_EQ(rows.size(), qsizetype(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const RowCase& c = expected[i];
        const CKeyAssignmentGridRow& r = rows[qsizetype(i)];
        SCOPED_TRACE(testing::Message() << "entry " << i << " \"" << c.english << "\"");
        EXPECT_EQ(r.row, c.row);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(CLanguageManager::GetInstance().FormatOrBuiltIn(r.text, {}), QString::fromUtf8(c.english));
        EXPECT_EQ(r.header, c.enable == Heading);
        EXPECT_EQ(r.enableOption, c.enable == Heading ? None : c.enable);
        EXPECT_EQ(r.key1Option, c.key1);
        EXPECT_EQ(r.key2Option, c.key2);
    }
}

class KeyAssignGridTest : public ::testing::Test {
protected:
    void SetUp() override { builder.SetGrid(&grid); }

    // Turns a table row into a widget row: row 3 is item row 2. Columns are the same in both.
    QTableWidgetItem* cell(int row, int column) const { return grid.item(row - 1, column); }
    // A missing cell counts as not read-only, so expecting true also shows that the cell exists.
    bool readOnly(int row, int column) const
    {
        const QTableWidgetItem* c = cell(row, column);
        return c && !(c->flags() & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
    }

    // Every function row filled from the settings, as the page loads them;
    // a key's names are its text in brackets.
    void load(const CVXSetting& settings)
    {
        // Addresses rows by entry.row and not by loop position, as table B lists row 20 before row
        // 19.
        for (const CKeyAssignmentGridRow& entry : builder.GetRows()) {
            if (entry.header)
                continue;
            const auto s = CKeyAssignGrid::ReadRow(settings, U::B, entry);
            // The brackets keep data and display apart: 115115 is the stored key, [115115] what
            // the cell shows. The last argument says whether the row takes a second key.
            builder.SetRow(entry.row, s.enabled, s.key1Text, "[" + s.key1Text + "]", s.key2Text,
                           "[" + s.key2Text + "]", entry.HasKey2());
        }
    }

    // Declared before builder, so it is destroyed after the builder that was given its address.
    QTableWidget grid;
    CKeyAssignGrid builder;
};

} // namespace

TEST(KeyAssignTables, EveryRowReadsAndWritesItsOwnOptions)
{
    CKeyAssignmentGridRows a;
    CKeyAssignGrid::GetTableA(a);
    ExpectTable(a, kGeneralRows + kTableAMiddle + kSummaryAndTrainingRows + kTableAEnd);
    CKeyAssignmentGridRows b;
    CKeyAssignGrid::GetTableB(b);
    ExpectTable(b, kGeneralRows + kTableBMiddle + kSummaryAndTrainingRows + kTableBEnd);

    // Kinds 0 and 2 share table A and 1 gives table B; the other numbers tried give an empty list,
    // not a default table.
    EXPECT_EQ(CKeyAssignGrid::TableFor(0), a);
    EXPECT_EQ(CKeyAssignGrid::TableFor(2), a);
    EXPECT_EQ(CKeyAssignGrid::TableFor(1), b);
    for (const int other : {-1, 3, 7})
        EXPECT_TRUE(CKeyAssignGrid::TableFor(other).isEmpty()) << other;
}

TEST_F(KeyAssignGridTest, DeviceTypeChoosesTheTableAndOthersKeepTheGrid)
{
    builder.SetTableKind(7);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.columnCount(), 0);
    EXPECT_TRUE(builder.GetRows().isEmpty());

    // The cases run on one builder, so their order matters. Type 7 comes after 1 and keeps its 33
    // rows and kind 1; type -1 comes after 0 and keeps 35 rows and kind 0.
    const struct {
        int deviceType;
        int rowsWithHeader;
        int kind;
    } cases[] = {{2, 35, 2}, {1, 33, 1}, {7, 33, 1}, {0, 35, 0}, {-1, 35, 0}};
    for (const auto& c : cases) {
        builder.SetTableKind(c.deviceType);
        SCOPED_TRACE(c.deviceType);
        EXPECT_EQ(builder.GetRowCount(), c.rowsWithHeader);
        // The builder's count includes the heading line and the widget's does not: the 34 entries
        // of table A make 35.
        EXPECT_EQ(grid.rowCount() + 1, c.rowsWithHeader);
        EXPECT_EQ(builder.GetTableKind(), c.kind);
        EXPECT_EQ(builder.GetRows(), CKeyAssignGrid::TableFor(c.kind));
    }
}

TEST_F(KeyAssignGridTest, ColumnsAndRowHeightsStayTheSameOnRebuild)
{
    const int defaultHeight = grid.verticalHeader()->defaultSectionSize();
    QList<int> heights;
    for (const int kind : {1, 0, 1}) {
        builder.SetTableKind(kind);
        // The headings' own height, measured from their texts.
        const int headerHeight = grid.horizontalHeader()->sizeHint().height();
        ASSERT_EQ(grid.columnCount(), 4);
        QStringList headers;
        QList<int> widths;
        for (int column = 0; column < 4; ++column) {
            headers << grid.horizontalHeaderItem(column)->text();
            widths << grid.columnWidth(column);
        }
        EXPECT_EQ(headers, (QStringList{"Enabled", "Description (* Toggle)", "Key Set", "Shortcut"}));
        EXPECT_EQ(widths.mid(1), (QList<int>{220, 165, 165}));
        EXPECT_GE(widths[0], std::max(50, grid.horizontalHeader()->fontMetrics().horizontalAdvance("Enabled")))
            << "at least as wide as its heading";
        EXPECT_EQ(grid.rowHeight(1), defaultHeight + 9);
        EXPECT_EQ(grid.horizontalHeader()->minimumHeight(), headerHeight + 18);
        heights << grid.horizontalHeader()->minimumHeight();
    }
    // If a build added its 18 pixels to the previous minimum instead of the measured height, the
    // three values would climb.
    EXPECT_EQ(heights.count(heights.first()), heights.size()) << "a rebuild keeps the headings' height";
}

TEST_F(KeyAssignGridTest, HeadingsAreShadedAndReadOnlyAndFunctionsGetTheirCells)
{
    for (const int kind : {0, 1}) {
        builder.SetTableKind(kind);
        const QColor shade = grid.palette().color(QPalette::Button);
        for (const CKeyAssignmentGridRow& e : builder.GetRows()) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " row " << e.row);
            EXPECT_EQ(builder.GetDescription(e.row), CLanguageManager::GetInstance().FormatOrBuiltIn(e.text, {}));
            EXPECT_TRUE(readOnly(e.row, CKeyAssignGrid::kDescriptionColumn));
            if (e.header) {
                for (int column = 0; column < 4; ++column) {
                    EXPECT_TRUE(readOnly(e.row, column)) << column;
                    EXPECT_EQ(cell(e.row, column)->background().color(), shade) << column;
                }
                continue;
            }
            // A function without a flag has a locked enable cell, and one without a second key a
            // locked last cell. The first key stays open on every function row.
            EXPECT_EQ(readOnly(e.row, CKeyAssignGrid::kEnableColumn), !e.HasEnable());
            EXPECT_FALSE(readOnly(e.row, CKeyAssignGrid::kKey1Column));
            EXPECT_EQ(readOnly(e.row, CKeyAssignGrid::kKey2Column), !e.HasKey2());
        }
    }
}

TEST_F(KeyAssignGridTest, KeyCellsKeepTheirTextOnlyWhenTheyAreButtons)
{
    builder.SetTableKind(2);
    // Row 3 takes two keys, so both cells keep what they are given. The third argument is the data
    // read back, the fourth the text shown.
    builder.SetKeyCell(3, 2, "162048", "Ctrl+0");
    builder.SetKeyCell(3, 3, "049000", "1");
    builder.SetKeyCell(2, 3, "050000", "2"); // Refresh has one key
    builder.SetKeyCell(1, 2, "051000", "3"); // a heading
    EXPECT_EQ(builder.GetKeyData(3, 2), "162048");
    EXPECT_EQ(builder.GetKeyData(3, 3), "049000");
    EXPECT_EQ(cell(3, 2)->text(), "Ctrl+0");
    EXPECT_EQ(builder.GetKeyData(2, 3), "");
    EXPECT_EQ(builder.GetKeyData(1, 2), "");
    // Positions just outside each edge: row 0 is the heading line, 35 is one past the 34 entries,
    // and columns run from 0 to 3.
    for (const auto& [row, column] : {std::pair{0, 2}, {35, 2}, {3, 4}, {3, -1}}) {
        builder.SetKeyCell(row, column, "1", "1");
        EXPECT_EQ(builder.GetKeyData(row, column), "") << row << "," << column;
    }
    EXPECT_EQ(grid.rowCount(), 34);
    EXPECT_EQ(grid.columnCount(), 4);
}

TEST_F(KeyAssignGridTest, RowsRoundTripAndWriteOnlyTheirOwnOptions)
{
    builder.SetTableKind(2);
    CVXSetting stored;
    // A value per option that no default has: flags opposite to the
    // default, keys named after their option.
    for (const CKeyAssignmentGridRow& e : builder.GetRows()) {
        // Doubling the three-digit option number gives each key its own text, such as 115115 or
        // 009009, so swapped options show up as a wrong text.
        for (const int key : {e.key1Option, e.key2Option}) {
            if (key != None)
                stored.SetUserOptionText(key, U::B, QString::asprintf("%03d%03d", key, key));
        }
        // Fresh settings supply the default. Storing its opposite makes sure that writing the flag
        // later counts as a change.
        if (e.HasEnable())
            stored.SetUserOptionBool(e.enableOption, U::B, !CVXSetting().GetUserOptionBool(e.enableOption, U::B, false));
    }
    load(stored);

    for (const int row : {10, 11}) { // Dialog button yes and no: no flag
        EXPECT_EQ(cell(row, 0)->checkState(), Qt::Checked) << row;
        EXPECT_TRUE(readOnly(row, 0)) << row;
    }
    EXPECT_EQ(cell(3, 2)->text(), "[115115]");
    // The second argument decides whether the second key is read; with false it stays empty though
    // the cell holds 116116.
    EXPECT_EQ(builder.GetRow(3, true).key2Text, "116116");
    EXPECT_EQ(builder.GetRow(3, false).key2Text, "");
    // Row 33 "Page Up" goes through options 8 and 9.
    EXPECT_EQ(builder.GetRow(33, false).key1Text, "009009");

    CVXSetting written;
    const auto before = SnapshotUserValues(written);
    builder.WriteRows(written, U::B);
    const auto changed = ChangedUserValues(before, SnapshotUserValues(written));
    std::set<QString> expected;
    for (const CKeyAssignmentGridRow& e : builder.GetRows()) {
        for (const int option : {e.enableOption, e.key1Option, e.key2Option}) {
            if (option != None) {
                expected.insert("B.option" + QString::number(option));
                // The two fallbacks differ, so an option missing on both sides can't pass as
                // equal.
                EXPECT_EQ(written.GetUserOptionText(option, U::B, "?"), stored.GetUserOptionText(option, U::B, "!"))
                    << option;
            }
        }
    }
    std::set<QString> keys;
    for (const auto& [key, value] : changed)
        keys.insert(key);
    EXPECT_EQ(keys, expected);
    // Rows 10 and 11 lack a flag and several rows lack a second key; the marker for that must not
    // be stored as an option.
    EXPECT_FALSE(written.HasUserOption(None, U::B));
}

TEST_F(KeyAssignGridTest, EmptySettingsLoadUncheckedRowsWithoutKeys)
{
    CVXSetting settings;
    builder.SetTableKind(1);
    // Index 20 is row 21, Exit in table B. It has a flag and two keys, so clearing its three
    // options tests each field of the state that is read.
    CKeyAssignmentGridRow exit = builder.GetRows().at(20);
    ASSERT_EQ(exit.text, 50118);
    for (const int option : {exit.enableOption, exit.key1Option, exit.key2Option})
        settings.SetUserOptionText(option, U::B, QString());
    const auto state = CKeyAssignGrid::ReadRow(settings, U::B, exit);
    EXPECT_FALSE(state.enabled);
    EXPECT_EQ(state.key1Text, "");
    EXPECT_EQ(state.key2Text, "");
    const auto heading = CKeyAssignGrid::ReadRow(settings, U::B, builder.GetRows().at(0));
    EXPECT_FALSE(heading.enabled);
}

TEST_F(KeyAssignGridTest, AKeyButtonRunsTheCallbackWithTheGridRow)
{
    struct Call {
        void* context;
        QAbstractItemView* view;
        int row;
        int column;
        QString text;
    };
    std::vector<Call> calls;
    int context = 0;
    builder.SetTableKind(1); // the callback also reaches a grid built before it, and stays on a rebuild
    builder.SetCallback(
        [&](void* c, QAbstractItemView* v, int row, int column, const QString& text) {
            calls.push_back({c, v, row, column, text});
            return QStringLiteral("chosen");
        },
        &context);
    builder.SetTableKind(0);
    builder.SetKeyCell(3, 3, "049000", "1");
    grid.resize(700, 900);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid, kWaitLimitMs));

    auto clickButton = [&](int row, int column) {
        const QRect rect = grid.visualItemRect(cell(row, column));
        // Aims 4 pixels inside the right edge of the cell, not at its middle, to hit the button.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 4, rect.center().y()));
    };
    clickButton(3, 3);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].context, &context);
    EXPECT_EQ(calls[0].view, &grid);
    // The callback gets the table row, 3, and not the widget's item row, 2.
    EXPECT_EQ(calls[0].row, 3);
    EXPECT_EQ(calls[0].column, 3);
    EXPECT_EQ(calls[0].text, "1");
    EXPECT_EQ(cell(3, 3)->text(), "chosen");

    clickButton(2, 3); // a one-key row's plain cell
    clickButton(1, 2); // a heading
    EXPECT_EQ(calls.size(), 1u);
}
