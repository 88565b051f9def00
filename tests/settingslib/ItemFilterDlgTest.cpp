#include "common/SysSetting.h"
#include "common/VXSetting.h"
#include "orderdb/BackupDB.h"
#include "exchange/FilterXML.h"
#include "settingslib/BuildCardDlg.h"
#include "settingslib/ItemFilterDlg.h"

#include "DatabaseRows.h"
#include "ModalDriver.h"
#include "RecordingNotifier.h"
#include "ScriptedFilePicker.h"
#include "ScriptedPrompts.h"
#include "TempDirTest.h"
#include "WanderingPicker.h"
#include "WaitLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTest>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

const QString Drinks = QStringLiteral("Drinks");
const QString Food = QStringLiteral("Food");
const QString Tea = QStringLiteral("Tea");
const QString kSameStations = QStringLiteral("The primary and slave stations are same, please change them.");

// A second connection that keeps other writers out until it is closed.
class FileHolder {
public:
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write, and setting r0
    // to itself leaves the data as it was. The zero timeout makes a failed attempt show up
    // immediately in Held() instead of blocking the test.
    explicit FileHolder(const QString& path)
    {
        sqlite3_open16(path.utf16(), &m_db);
        sqlite3_busy_timeout(m_db, 0);
        m_held = sqlite3_exec(m_db, "BEGIN IMMEDIATE; update f_category set r0 = r0;", nullptr, nullptr, nullptr)
            == SQLITE_OK;
    }
    // The transaction is never committed. Closing the connection rolls it back and frees the lock,
    // so the holder's scope decides how long other writers are kept out.
    ~FileHolder() { sqlite3_close(m_db); }
    bool Held() const { return m_held; }

private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};

class ItemFilterDlgTest : public TempDirTest {
protected:
    // Drinks is added first and so becomes the category the dialog opens on, with Tea as its first
    // item and Leaf as Tea's only summary name. InitDialog is left to the tests, because one of
    // them has to change the retry policy beforehand.
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(db.Open(path(QStringLiteral("backup.db"))));
        ASSERT_TRUE(db.AddCategory(Drinks, 12, 200));
        ASSERT_TRUE(db.AddCategory(Food, 0, 0));
        ASSERT_TRUE(db.AddFilterItem(Tea, Drinks));
        ASSERT_TRUE(db.AddFilterItem(QStringLiteral("Coffee"), Drinks));
        ASSERT_TRUE(db.AddFilterItem(QStringLiteral("Soup"), Food));
        ASSERT_TRUE(db.AddSumName(Drinks, Tea, QStringLiteral("Leaf"), 2));
        dialog.SetDatabase(&db);
        dialog.SetDeviceType(0);
    }

    QTableWidget* Grid(CFilterGrid& grid) { return grid.GetGrid(); }
    // What a finished cell edit leaves in the cell (rows as the grids count them).
    void Edit(CFilterGrid& grid, int row, int column, const QString& text)
    {
        // The grids count their header as row 0 while the table widget starts at the first data
        // row, so grid row 1 is table row 0. setText raises the item's change signal, which is
        // what starts the storing. The cell must already hold an item.
        grid.GetGrid()->item(row - 1, column)->setText(text);
    }
    int Warnings() const { return int(prompts.asked().size()); }

    // Members are destroyed in reverse order: the dialog goes first, then the database it points
    // to, and last the scripted services. Moving the dialog up would leave it alive after the
    // things it uses.
    RecordingNotifier notifier;
    ScopedNotifier scopedNotifier{notifier};
    ScriptedPrompts prompts;
    ScopedPrompts scopedPrompts{prompts};
    ScriptedFilePicker picker;
    ScopedFilePicker scopedPicker{picker};
    CBackupDB db;
    CItemFilterDlg dialog;
};

} // namespace

TEST_F(ItemFilterDlgTest, OpensOnTheFirstCategoryItemAndSummaryNames)
{
    dialog.InitDialog();
    EXPECT_EQ(dialog.windowTitle(), "Items Filter Setting");
    // Row counts include the header, so two categories give 3. The same counting gives 2 for
    // Food's single item and 1 for an item without summary names.
    EXPECT_EQ(dialog.CategoryGrid().GetRowCount(), 3);
    EXPECT_EQ(dialog.CategoryGrid().GetText(1, 0), Drinks);
    EXPECT_EQ(dialog.CategoryGrid().GetText(1, 5), "0.00");
    EXPECT_EQ(dialog.ItemsGrid().GetCategory(), Drinks);
    EXPECT_EQ(dialog.ItemsGrid().GetText(1, 0), Tea);
    EXPECT_EQ(dialog.ItemsGrid().GetText(2, 0), "Coffee");
    EXPECT_EQ(dialog.SumNameGrid().GetItemName(), Tea);
    EXPECT_EQ(dialog.SumNameGrid().GetText(1, 0), "Leaf");
    EXPECT_EQ(dialog.findChild<QComboBox*>("8042")->count(), 3);
    EXPECT_FALSE(dialog.IsChanged());
}

TEST_F(ItemFilterDlgTest, AClickInTheNameColumnMovesOnAndLoadsTheItems)
{
    dialog.InitDialog();
    // These are table coordinates: row 1 is Food, the second category. The name column doesn't
    // keep the current cell, so column 0 turns into column 1, and the move must still load Food's
    // items.
    Grid(dialog.CategoryGrid())->setCurrentCell(1, 0);
    EXPECT_EQ(Grid(dialog.CategoryGrid())->currentColumn(), 1);
    EXPECT_EQ(dialog.ItemsGrid().GetCategory(), Food);
    EXPECT_EQ(dialog.ItemsGrid().GetText(1, 0), "Soup");
    EXPECT_EQ(dialog.ItemsGrid().GetRowCount(), 2);

    Grid(dialog.ItemsGrid())->setCurrentCell(0, 0);
    EXPECT_EQ(dialog.SumNameGrid().GetItemName(), "Soup");
    EXPECT_EQ(dialog.SumNameGrid().GetRowCount(), 1);
    EXPECT_FALSE(dialog.IsChanged());
}

// A warning comes only when an edit makes both station cells equal. Primary "3" beside an empty
// secondary is silent, the second "3" warns, and the item row repeats this with "4; 5", which
// makes two warnings for four edits. The warning doesn't block the edit: 3|3 is stored.
TEST_F(ItemFilterDlgTest, TheSameStationsAreStoredAndWarnedOncePerEdit)
{
    dialog.InitDialog();
    Edit(dialog.CategoryGrid(), 1, 1, "3");
    EXPECT_EQ(Warnings(), 0);
    EXPECT_TRUE(dialog.IsChanged());
    Edit(dialog.CategoryGrid(), 1, 2, "3");
    Edit(dialog.ItemsGrid(), 1, 1, "4; 5");
    Edit(dialog.ItemsGrid(), 1, 2, "4; 5");
    ASSERT_EQ(Warnings(), 2);
    for (const ScriptedPrompts::Asked& box : prompts.asked()) {
        EXPECT_EQ(box.text, kSameStations);
        EXPECT_EQ(box.caption, "Warning");
        EXPECT_EQ(box.icon, IPrompts::Icon::Warning);
    }
    EXPECT_EQ(DatabaseRows(db, QStringLiteral("select p_station, s_station from f_category where name = 'Drinks'")),
              QStringList({"3|3"}));
    // The two lists are compared with each other, which leaves their stored format open. The check
    // for a non-empty list is needed because two unset lists would be equal as well.
    EXPECT_EQ(db.GetItemPrimaryStations(Drinks, Tea), db.GetItemSecondaryStations(Drinks, Tea));
    EXPECT_FALSE(db.GetItemPrimaryStations(Drinks, Tea).isEmpty());
}

TEST_F(ItemFilterDlgTest, MinutesAreStoredAndShownWithTwoDecimals)
{
    dialog.InitDialog();
    // The cases run in order on the same cells, so each has to replace the one before. After 1.5,
    // "abc" must write 0 and not leave 1.5 behind, and "2" must work again after the rejected
    // text. The ten characters of the last case also end as 0.
    const struct {
        const char* typed;
        const char* shown;
        float stored;
    } cases[] = {
        {"1.5", "1.50", 1.5f},
        {"abc", "0.00", 0.f},
        {"2", "2.00", 2.f},
        {"1234567890", "0.00", 0.f}, // longer than nine characters
    };
    for (const auto& c : cases) {
        Edit(dialog.CategoryGrid(), 1, CCategoryGrid::DelayColumn, QString::fromUtf8(c.typed));
        EXPECT_EQ(dialog.CategoryGrid().GetText(1, CCategoryGrid::DelayColumn), c.shown) << c.typed;
        EXPECT_FLOAT_EQ(db.GetCategoryDelay(Drinks), c.stored) << c.typed;
        Edit(dialog.ItemsGrid(), 1, CItemsGrid::PrepTimeColumn, QString::fromUtf8(c.typed));
        EXPECT_EQ(dialog.ItemsGrid().GetText(1, CItemsGrid::PrepTimeColumn), c.shown) << c.typed;
        EXPECT_FLOAT_EQ(db.GetItemPrepTime(Drinks, Tea), c.stored) << c.typed;
    }
}

TEST_F(ItemFilterDlgTest, ScreenAndPrintableCellsAreStored)
{
    dialog.InitDialog();
    // The stored value is a zero-based index: "Screen 1" is 0, "Screen 2" is 1, and text that
    // matches no choice is -1. Matching is case-sensitive, so "screen 2" gives -1. Valid and
    // invalid texts alternate so that a value left over from the previous case would be noticed.
    const struct {
        const char* typed;
        int stored;
    } cases[] = {{"Screen 2", 1}, {"", -1}, {"Screen 1", 0}, {"screen 2", -1}};
    for (const auto& c : cases) {
        Edit(dialog.CategoryGrid(), 1, CCategoryGrid::ScreenColumn, QString::fromUtf8(c.typed));
        EXPECT_EQ(db.GetCategoryScreen(Drinks), c.stored) << c.typed;
        Edit(dialog.ItemsGrid(), 1, CItemsGrid::ScreenColumn, QString::fromUtf8(c.typed));
        EXPECT_EQ(db.GetItemScreen(Drinks, Tea), c.stored) << c.typed;
    }
    // Check boxes are part of the table item, so changing the state takes the same change signal
    // as a text edit. The item is switched off and the category on, which tests both directions.
    Grid(dialog.ItemsGrid())->item(0, CItemsGrid::PrintableColumn)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(db.IsItemPrintable(Drinks, Tea), 0);
    Grid(dialog.CategoryGrid())->item(0, CCategoryGrid::PrintableColumn)->setCheckState(Qt::Checked);
    EXPECT_EQ(db.IsCategoryPrintable(Drinks), 1);
}

TEST_F(ItemFilterDlgTest, SummaryQuantityIsStoredAndNamesOnlyInTheGrid)
{
    dialog.InitDialog();
    Edit(dialog.SumNameGrid(), 1, 1, "3.5");
    // A typed category name changes only the cell; renaming goes through the properties button.
    // LoadCategories reads the database again and so brings Drinks back.
    Edit(dialog.CategoryGrid(), 1, 0, "Renamed");
    QStringList names, quantities;
    db.GetItemSumNames(Drinks, Tea, names, &quantities);
    EXPECT_EQ(names, QStringList({"Leaf"}));
    EXPECT_EQ(quantities.value(0).toDouble(), 3.5);
    EXPECT_TRUE(db.FilterCategoryExists(Drinks));
    dialog.LoadCategories();
    EXPECT_EQ(dialog.CategoryGrid().GetText(1, 0), Drinks);
}

TEST_F(ItemFilterDlgTest, ButtonsWithoutASelectionDoNothing)
{
    dialog.InitDialog();
    // A current cell of -1, -1 means no selection. The delete handlers must then leave the 2
    // categories, 3 items and 1 summary name from SetUp alone, and no ModalDriver is present to
    // close a box that OnCategoryProperties might open.
    Grid(dialog.CategoryGrid())->setCurrentCell(-1, -1);
    Grid(dialog.ItemsGrid())->setCurrentCell(-1, -1);
    Grid(dialog.SumNameGrid())->setCurrentCell(-1, -1);
    dialog.OnCategoryDelete();
    dialog.OnItemDelete();
    dialog.OnSumNameDelete();
    dialog.OnCategoryProperties();
    EXPECT_EQ(DatabaseRows(db, QStringLiteral("select count(*) from f_category")), QStringList({"2"}));
    EXPECT_EQ(DatabaseRows(db, QStringLiteral("select count(*) from f_items")), QStringList({"3"}));
    EXPECT_EQ(DatabaseRows(db, QStringLiteral("select count(*) from f_sumname")), QStringList({"1"}));

    // Table row 1 is Coffee. Once it is deleted, the header and Tea remain, hence 2 rows. Deleting
    // writes to the database but doesn't set the change flag.
    Grid(dialog.ItemsGrid())->setCurrentCell(1, 1);
    dialog.OnItemDelete();
    EXPECT_FALSE(db.FilterItemExists(Drinks, QStringLiteral("Coffee")));
    EXPECT_EQ(dialog.ItemsGrid().GetRowCount(), 2);
    EXPECT_FALSE(dialog.IsChanged());
}

TEST_F(ItemFilterDlgTest, OkStoresTheModeAndCancelOnlyTheFilterFile)
{
    dialog.InitDialog();
    CSysSetting before;
    before.Load();
    const int oldMode = before.GetAoDst();
    // Picks a mode that differs from the stored one whatever that is: 2 becomes 1, anything else
    // becomes 2. With equal values neither half of the test would prove anything.
    const int newMode = oldMode == 2 ? 1 : 2;
    dialog.findChild<QComboBox*>("8042")->setCurrentIndex(newMode);
    dialog.reject();
    CSysSetting afterCancel;
    afterCancel.Load();
    EXPECT_EQ(afterCancel.GetAoDst(), oldMode);
    EXPECT_TRUE(CFilterXML::IsFilterDocument(path(QStringLiteral("Filter.xml"))));
    // Cancel has already written the file, so it is removed here; otherwise the last check would
    // pass even if OK wrote none. The combo box keeps its new choice after reject, and accept then
    // stores it.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Filter.xml"))));

    dialog.accept();
    CSysSetting afterOk;
    afterOk.Load();
    EXPECT_EQ(afterOk.GetAoDst(), newMode);
    EXPECT_TRUE(CFilterXML::IsFilterDocument(path(QStringLiteral("Filter.xml"))));
}

TEST_F(ItemFilterDlgTest, FilterFileStaysInTheFolderCurrentBeforeAnExport)
{
    QTemporaryDir elsewhere;
    WanderingPicker wandering(elsewhere.path());
    // Takes over from the fixture's picker until the end of this test. The chosen file lies in
    // another folder, and the current folder must afterwards be the one from before the export,
    // because closing the dialog writes Filter.xml there.
    ScopedFilePicker scoped{wandering};
    wandering.Then(elsewhere.filePath(QStringLiteral("filter.txt")));
    dialog.InitDialog();
    Edit(dialog.CategoryGrid(), 1, 1, "7");
    dialog.OnOutputTextFile();
    EXPECT_TRUE(QFile::exists(elsewhere.filePath(QStringLiteral("filter.txt"))));
    // currentPath can report a resolved path while the temporary folder was reached through a
    // symbolic link, so the expected side is made canonical too.
    EXPECT_EQ(QDir::currentPath(), QDir(path()).canonicalPath());
    dialog.reject();
    EXPECT_TRUE(CFilterXML::IsFilterDocument(path(QStringLiteral("Filter.xml"))));
    EXPECT_FALSE(QFile::exists(elsewhere.filePath(QStringLiteral("Filter.xml"))));
    EXPECT_EQ(DatabaseRows(db, QStringLiteral("select p_station from f_category where name = 'Drinks'")),
              QStringList({"7"}))
        << "Cancel keeps the database edits";
}

TEST_F(ItemFilterDlgTest, ChangedOnlyAfterCellEditsImportsAndItemSetup)
{
    dialog.InitDialog();
    picker.Then(path(QStringLiteral("out.txt")));
    dialog.OnOutputTextFile();
    // Loads the file that was just exported. Neither direction of the text format sets the flag,
    // whereas the XML import below does, even though it brings back the same data.
    picker.Then(path(QStringLiteral("out.txt")));
    dialog.OnLoadTextFile();
    EXPECT_FALSE(dialog.IsChanged()) << "text files";

    ASSERT_TRUE(CFilterXML().Export(path(QStringLiteral("copy.xml")), &db));
    picker.Then(path(QStringLiteral("copy.xml")));
    dialog.OnLoadXmlFile();
    EXPECT_TRUE(dialog.IsChanged()) << "XML import";

    // The flag of the first dialog is already set by the import, so item setup needs a fresh
    // dialog to show that it sets the flag by itself.
    CItemFilterDlg second;
    second.SetDatabase(&db);
    second.InitDialog();
    ModalDriver driver;
    driver.ThenClick("1");
    second.OnItemSetup();
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(second.IsChanged()) << "item setup";
}

TEST_F(ItemFilterDlgTest, SummaryTranslationNeedsAStationSetting)
{
    dialog.InitDialog();
    EXPECT_TRUE(dialog.findChild<QCheckBox*>("10705")->isHidden());
    // Without a station setting the option has nowhere to go, and OK must still work.
    dialog.accept();

    CVXSetting setting;
    setting.SetStationOptionBool(CItemFilterDlg::kSumTranslationOption, false);
    CItemFilterDlg withSetting;
    withSetting.SetDatabase(&db);
    withSetting.SetStationSetting(&setting);
    withSetting.InitDialog();
    auto* box = withSetting.findChild<QCheckBox*>("10705");
    EXPECT_FALSE(box->isHidden());
    EXPECT_FALSE(box->isChecked());
    // Cancel leaves the setting untouched although the box is checked. The box keeps its state, so
    // the following accept on the same dialog stores true.
    box->setChecked(true);
    withSetting.reject();
    EXPECT_FALSE(setting.GetStationOptionBool(CItemFilterDlg::kSumTranslationOption, false));
    withSetting.accept();
    EXPECT_TRUE(setting.GetStationOptionBool(CItemFilterDlg::kSumTranslationOption, false));
}

TEST_F(ItemFilterDlgTest, ABusyFileIsReportedAndTheGridShowsWhatItHolds)
{
    SqlRetryPolicy quick;
    // At most 3 tries with 1 ms between them and 50 ms in total, so the edit on the locked file
    // fails quickly instead of waiting out the usual policy.
    quick.maxAttempts = 3;
    quick.pause = std::chrono::milliseconds(1);
    quick.totalWait = std::chrono::milliseconds(50);
    db.Database().SetRetryPolicy(quick);
    dialog.InitDialog();
    {
        FileHolder holder(path(QStringLiteral("backup.db")));
        ASSERT_TRUE(holder.Held());
        Edit(dialog.CategoryGrid(), 1, 1, "5");
        ASSERT_EQ(Warnings(), 1);
        EXPECT_EQ(prompts.asked().first().icon, IPrompts::Icon::Warning);
        // The rejected "5" isn't necessarily gone when the edit returns, so the event loop runs
        // until the cell shows the database's value again, which is empty because no station was
        // ever stored.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.CategoryGrid().GetText(1, 1).isEmpty(); }, kWaitLimitMs));
        EXPECT_EQ(dialog.CategoryGrid().GetText(1, 0), Drinks) << "readers still read";
    }
    // The holder's scope has ended and the lock is free. The same edit now succeeds, and the
    // warning count stays at 1.
    Edit(dialog.CategoryGrid(), 1, 1, "5");
    EXPECT_EQ(DatabaseRows(db, QStringLiteral("select p_station from f_category where name = 'Drinks'")),
              QStringList({"5"}))
        << "usable again once the file is free";
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(dialog.IsChanged());
}

TEST_F(ItemFilterDlgTest, TheBuildCardButtonShowsTheStoredCards)
{
    dialog.InitDialog();
    ModalDriver driver;
    driver.Then([](QWidget& editor) {
        ModalDriver::SetText(editor, QString::number(CBuildCardDlg::kFileNameId), QStringLiteral("pic.bmp"));
        ModalDriver::Click(editor, QString::number(CBuildCardDlg::kAddNewId));
        ModalDriver::Click(editor, QStringLiteral("1"));
    });
    // The handler returns the new text for the cell: the stored card after OK, and the text it was
    // given after a cancel, here "old".
    EXPECT_EQ(dialog.OnBuildCardButton(1, CItemsGrid::CardsColumn, QString()), "pic.bmp");
    EXPECT_TRUE(driver.Finished());
    // The queued call closes the editor from its own event loop, after this step has returned.
    driver.Then([](QWidget& editor) { QMetaObject::invokeMethod(&editor, "reject", Qt::QueuedConnection); });
    EXPECT_EQ(dialog.OnBuildCardButton(1, CItemsGrid::CardsColumn, "old"), "old") << "cancelled";
    EXPECT_TRUE(driver.Finished());
}

TEST_F(ItemFilterDlgTest, NameButtonsStoreAndKeepTheFocusCell)
{
    dialog.InitDialog();
    auto typeName = [](const char* name) {
        return [name](QWidget& box) {
            ModalDriver::SetText(box, "1125", QString::fromUtf8(name));
            ModalDriver::Click(box, "1");
        };
    };
    ModalDriver driver;
    // The boxes are answered in this order, so the three handlers below must run in the same
    // order: new category, item properties, new summary name.
    driver.Then(typeName("Sweets")).Then(typeName("Green Tea")).Then(typeName("Honey"));
    dialog.OnCategoryNew();
    EXPECT_EQ(dialog.CategoryGrid().GetText(3, 0), "Sweets");

    Grid(dialog.ItemsGrid())->setCurrentCell(0, 2);
    dialog.OnItemProperties();
    EXPECT_TRUE(db.FilterItemExists(Drinks, QStringLiteral("Green Tea")));
    EXPECT_EQ(dialog.ItemsGrid().GetText(1, 0), "Green Tea");
    // Storing the name refreshes the grid, which must not move the current cell out of column 2.
    EXPECT_EQ(Grid(dialog.ItemsGrid())->currentColumn(), 2);

    Grid(dialog.ItemsGrid())->setCurrentCell(0, 1);
    dialog.OnSumNameNew();
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(db.SumNameExists(Drinks, QStringLiteral("Green Tea"), QStringLiteral("Honey")));
    // The header, Leaf and Honey. Leaf was stored under Tea, so the rename has carried the item's
    // summary names along. Honey is filed under the new name.
    EXPECT_EQ(dialog.SumNameGrid().GetRowCount(), 3);
    EXPECT_EQ(Warnings(), 0);
    EXPECT_FALSE(dialog.IsChanged());
}
