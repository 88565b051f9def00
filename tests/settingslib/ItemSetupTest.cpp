/*
 * Tests the item setup dialog, which edits categories and items in a tree and reads or writes them
 * as text lines. The database is filled before InitDialog, because the tree is built from it. Most
 * tests select a tree entry or fill the text box, call the button's handler directly, and compare
 * the tree with the stored rows, as both have to change together. The current selection also
 * decides where imported items go until the file names a category.
 */
#include "common/VX256Attr.h"
#include "orderdb/BackupDB.h"
#include "settingslib/CheckedTreeCtrl.h"
#include "settingslib/ItemSetup.h"
#include "widgets/ButtonST.h"

#include "DatabaseRows.h"
#include "RecordingNotifier.h"
#include "ScriptedFilePicker.h"
#include "ScriptedPrompts.h"
#include "TempDirTest.h"
#include "WanderingPicker.h"

#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

class ItemSetupTest : public TempDirTest {
protected:
    // The two categories cover both colour cases: Plain has 0 and 0, Hot has palette indexes 12
    // and 200. Tea has a factor and Coffee has none, so later checks can tell a kept value from an
    // unset one.
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(db.Open(path(QStringLiteral("backup.db"))));
        ASSERT_TRUE(db.AddCategory(QStringLiteral("Plain"), 0, 0));
        ASSERT_TRUE(db.AddCategory(QStringLiteral("Hot"), 12, 200));
        ASSERT_TRUE(db.AddFilterItem(QStringLiteral("Tea"), QStringLiteral("Hot")));
        ASSERT_TRUE(db.SetItemFactor(QStringLiteral("Hot"), QStringLiteral("Tea"), 0.5f));
        ASSERT_TRUE(db.AddFilterItem(QStringLiteral("Coffee"), QStringLiteral("Hot")));
        dialog.SetDatabase(&db);
        dialog.InitDialog();
    }

    // Searches the tree on every call, so a test doesn't hold on to an entry while a handler may
    // be rebuilding the tree.
    QTreeWidgetItem* category(const char* name) { return dialog.FindCategory(QString::fromUtf8(name)); }
    void select(QTreeWidgetItem* entry) { dialog.Tree()->setCurrentItem(entry); }
    QStringList rows(const QString& sql) { return DatabaseRows(db, sql); }

    RecordingNotifier notifier;
    ScopedNotifier scopedNotifier{notifier};
    ScriptedPrompts prompts;
    ScopedPrompts scopedPrompts{prompts};
    CBackupDB db;
    CItemSetup dialog;
};

} // namespace

TEST_F(ItemSetupTest, LinesParseAsCategoriesOrItems)
{
    // Kind 1 is a category, a name followed by two whole numbers; kind 2 is an item. An item's
    // second number comes back in hundredths: 1.25 gives 125. The 0.29 case catches truncation,
    // since 0.29 * 100 is slightly below 29 in double arithmetic and would be cut to 28.
    const struct {
        const char* line;
        int kind;
        const char* name;
        int first;
        int second;
    } cases[] = {
        {"Tea 216 0", 1, "Tea", 216, 0},
        {"Chips 5", 2, "Chips", 5, 0},
        {"Soup 3 1.25", 2, "Soup", 3, 125},
        {"Soup 3 0.29", 2, "Soup", 3, 29},
        {"Latte 2.50", 2, "Latte 2.50", 0, 0},
        {"Iced Tea 2.5", 2, "Iced Tea", 0, 0},
        {"Iced Tea 4", 2, "Iced Tea", 4, 0},
        {"Hot Drinks 216 0", 1, "Hot Drinks", 216, 0},
        {"French Fries", 2, "French Fries", 0, 0},
        {"Chips", 2, "Chips", 0, 0},
        {"Chips -", 2, "Chips", 0, 0},
        {"Burger x1", 2, "Burger x1", 0, 0},
    };
    for (const auto& c : cases) {
        QString name;
        // Starting at -1 shows that the parser sets both numbers even for a line without any,
        // where 0 is expected.
        int first = -1;
        int second = -1;
        EXPECT_EQ(CItemSetup::ParseTextLine(QString::fromUtf8(c.line), name, first, second), c.kind) << c.line;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(first, c.first) << c.line;
        EXPECT_EQ(second, c.second) << c.line;
    }
    // A lone minus counts as an integer, which is why "Chips -" above gives the name Chips and the
    // number 0.
    EXPECT_TRUE(CItemSetup::IsInteger(QStringLiteral("-")));
    EXPECT_FALSE(CItemSetup::IsInteger(QStringLiteral("1.5")));
    EXPECT_TRUE(CItemSetup::IsNumber(QStringLiteral("1.5")));
    EXPECT_FALSE(CItemSetup::IsNumber(QStringLiteral(".")));
}

TEST_F(ItemSetupTest, TreeShowsCategoriesInTheirColours)
{
    ASSERT_EQ(dialog.Tree()->topLevelItemCount(), 2);
    // Index 0 stands for no colour of its own, so the tree reports an invalid colour here and not
    // the palette's entry 0.
    EXPECT_FALSE(dialog.Tree()->GetItemBkColor(category("Plain")).isValid());
    EXPECT_FALSE(dialog.Tree()->GetItemTextColor(category("Plain")).isValid());
    EXPECT_EQ(dialog.Tree()->GetItemBkColor(category("Hot")), CVX256Attr::IndexToRGB(12));
    EXPECT_EQ(dialog.Tree()->GetItemTextColor(category("Hot")), CVX256Attr::IndexToRGB(200));
    ASSERT_EQ(category("Hot")->childCount(), 2);
    EXPECT_EQ(category("Hot")->child(1)->text(0), "Coffee");

    // Selecting an item shows its category's colours on the button.
    select(category("Hot")->child(0));
    EXPECT_EQ(dialog.TextBox()->text(), "Tea");
    EXPECT_EQ(dialog.ColourButton()->GetColor(CButtonST::BackAll), CVX256Attr::IndexToRGB(12));
}

// System colours have no palette index: such a category has none of its own.
TEST_F(ItemSetupTest, NewCategoryTakesTheCurrentColoursWhenThePaletteHasThem)
{
    // Cold is added before any colours are chosen, so the system colours apply and 0|0 is stored.
    // Grill follows after SetCurrentColors, background first, and gets 30|5.
    dialog.TextBox()->setText(QStringLiteral("Cold"));
    dialog.OnAddCategory();
    dialog.SetCurrentColors(CVX256Attr::IndexToRGB(30), CVX256Attr::IndexToRGB(5));
    // The spaces around the name are trimmed before it is stored. Hot, added next, already exists:
    // it keeps its row and colours, and the tree ends with 4 categories, not 5.
    dialog.TextBox()->setText(QStringLiteral(" Grill "));
    dialog.OnAddCategory();
    dialog.TextBox()->setText(QStringLiteral("Hot"));
    dialog.OnAddCategory();

    EXPECT_EQ(rows(QStringLiteral("select name, bg, fg from f_category order by rowid")),
              (QStringList{"Plain|0|0", "Hot|12|200", "Cold|0|0", "Grill|30|5"}));
    EXPECT_FALSE(dialog.Tree()->GetItemBkColor(category("Cold")).isValid());
    EXPECT_EQ(dialog.Tree()->GetItemBkColor(category("Grill")), CVX256Attr::IndexToRGB(30));
    EXPECT_EQ(dialog.Tree()->topLevelItemCount(), 4);
    EXPECT_EQ(dialog.TextBox()->text(), "");
}

TEST_F(ItemSetupTest, RenamingAnItemStoresItUnlessTheNameIsTaken)
{
    select(category("Hot")->child(0));
    dialog.TextBox()->setText(QStringLiteral("Green Tea"));
    dialog.OnUpdateText();
    EXPECT_EQ(category("Hot")->child(0)->text(0), "Green Tea");
    // The factor 0.5 is still there, so the rename changes the existing row and doesn't replace it
    // with a new one.
    EXPECT_EQ(rows(QStringLiteral("select name, factor from f_items order by rowid")),
              (QStringList{"Green Tea|0.5", "Coffee|<null>"}));

    // Coffee already exists in the same category. The rename is refused with one prompt that names
    // it, and both tree and database keep Green Tea. Categories follow the same rule below, which
    // brings the prompts to 2.
    dialog.TextBox()->setText(QStringLiteral("Coffee"));
    dialog.OnUpdateText();
    EXPECT_EQ(category("Hot")->child(0)->text(0), "Green Tea");
    EXPECT_EQ(rows(QStringLiteral("select name from f_items order by rowid")), (QStringList{"Green Tea", "Coffee"}));
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().first().contains(QStringLiteral("Coffee")));

    select(category("Plain"));
    dialog.TextBox()->setText(QStringLiteral("Hot"));
    dialog.OnUpdateText();
    EXPECT_EQ(prompts.texts().size(), 2);
    EXPECT_EQ(rows(QStringLiteral("select name from f_category order by rowid")), (QStringList{"Plain", "Hot"}));
}

TEST_F(ItemSetupTest, ImportGoesToTheSelectedCategoryUntilOneIsNamed)
{
    // Two items come before the first category line, and the line endings are mixed. "Cold 0 0"
    // creates a category, and Ice goes there with 2 minutes.
    writeFile(QStringLiteral("menu.txt/items.dat"), "Soup 3 0.29\r\nTea 9 1.25\r\nCold 0 0\nIce 2\n");
    WanderingPicker picker(QDir::tempPath());
    ScopedFilePicker scopedPicker(picker);
    const QString folder = QDir::currentPath();

    picker.Then(path(QStringLiteral("menu.txt/items.dat")));
    dialog.OnImportFile();
    EXPECT_EQ(QDir::currentPath(), folder);
    // Nothing selected: the lines before the first category are dropped.
    EXPECT_EQ(rows(QStringLiteral("select category, name from f_items where name in ('Soup', 'Ice')")),
              QStringList{"Cold|Ice"});

    // A selected item stands for its category, so the leading lines now go to Hot. Soup is new and
    // gets 3.0 and 0.29. Tea exists and keeps 0.0 and 0.5 instead of taking 9 and 1.25, and Ice
    // isn't added a second time.
    select(category("Hot")->child(1));
    picker.Then(path(QStringLiteral("menu.txt/items.dat")));
    dialog.OnImportFile();
    EXPECT_EQ(rows(QStringLiteral("select category, name, ptm, factor from f_items order by rowid")),
              (QStringList{"Hot|Tea|0.0|0.5", "Hot|Coffee|0.0|<null>", "Cold|Ice|2.0|0.0", "Hot|Soup|3.0|0.29"}));
    EXPECT_EQ(category("Hot")->childCount(), 3);
    EXPECT_EQ(picker.fileRequests().size(), 2);

    // No file chosen, as after a cancel: nothing is imported and the current folder stays the
    // same.
    picker.Then(std::nullopt);
    dialog.OnImportFile();
    EXPECT_EQ(QDir::currentPath(), folder);
}

TEST_F(ItemSetupTest, ExportWritesCategoriesAndTheirTimedItems)
{
    // The time is set after the tree was built and must still reach the file. Coffee is written
    // with two decimals as 2.50, while Tea has no time and gets its name alone; its factor isn't
    // exported.
    ASSERT_TRUE(db.SetItemPrepTime(QStringLiteral("Hot"), QStringLiteral("Coffee"), 2.5f));
    ScriptedFilePicker picker;
    ScopedFilePicker scopedPicker(picker);
    picker.Then(path(QStringLiteral("out.txt")));
    dialog.OnExportFile();
    EXPECT_EQ(readFile(QStringLiteral("out.txt")), "Plain 0 0\r\nHot 12 200\r\nTea\r\nCoffee 2.50\r\n");
}
