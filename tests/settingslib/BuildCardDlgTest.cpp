/*
 * Tests a dialog that picks card files for one item, using a database in a temporary folder,
 * scripted message boxes and a simulated controller. SetUp opens the database and registers the
 * item; a test then sets a device type and opens the dialog. Types 0 and 2 fetch file names from
 * the simulator through the event loop, so those tests wait for the reply count to grow before
 * they look at the list. Type 1 reads a folder on disk, and its list is checked straight after the
 * call. Further tests edit the cards and check when they reach the database.
 */
#include "orderdb/BackupDB.h"
#include "settingslib/BuildCardDlg.h"
#include "stations/ControllerFrame.h"
#include "tools/vxsim/VxSimulator.h"

#include "DatabaseRows.h"
#include "LogText.h"
#include "ScriptedPrompts.h"
#include "TempDirTest.h"
#include "WaitLimit.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString Hot = QStringLiteral("Hot");
const QString Tea = QStringLiteral("Tea");

// Runs the event loop until the condition holds or the time limit passes. It returns false on a
// timeout, so the caller has to check the result.
bool until(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, kWaitLimitMs);
}

// Counts the folder replies, so a test knows one was handled even when it
// leaves the list empty.
class CountingBuildCardDlg : public CBuildCardDlg {
public:
    void OnLinkData(int first, const QByteArray& data, int length) override
    {
        // The base class handles the reply before the count goes up, so a test that sees the
        // higher count also sees the finished list.
        CBuildCardDlg::OnLinkData(first, data, length);
        ++replies;
    }
    int replies = 0;
};

class BuildCardDlgTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(db.Open(path(QStringLiteral("backup.db"))));
        ASSERT_TRUE(db.AddCategory(Hot, 0, 0));
        ASSERT_TRUE(db.AddFilterItem(Tea, Hot));
        dialog.SetDatabase(&db);
        dialog.SetItemName(Tea);
        dialog.SetCategory(Hot);
    }

    void OpenOnController(int deviceType = 0)
    {
        // Listening comes first: port 0 is asked for, and sim.Port() then gives the real port that
        // the dialog needs.
        ASSERT_TRUE(sim.Listen(0));
        dialog.SetDeviceType(deviceType);
        dialog.SetStationAddress(QStringLiteral("127.0.0.1"), sim.Port());
        dialog.InitDialog();
    }

    // A refresh whose reply the dialog has handled.
    void RefreshAndWait()
    {
        // Read before the request, so that the wait ends on a reply that comes after it and not on
        // an earlier one.
        const int before = dialog.replies;
        dialog.OnRefresh();
        ASSERT_TRUE(until([&] { return dialog.replies > before; }));
    }

    QLineEdit* Field(int id) { return dialog.findChild<QLineEdit*>(QString::number(id)); }
    QListWidget* CardList() { return dialog.findChild<QListWidget*>(QString::number(CBuildCardDlg::kCardsId)); }
    QStringList StoredCards(int deviceType = 0)
    {
        QStringList files;
        db.GetItemCards(Hot, Tea, files, deviceType);
        return files;
    }

    // Members are destroyed in reverse order: the dialog goes first, while the simulator and the
    // database still exist, and the prompts go last.
    ScriptedPrompts prompts;
    ScopedPrompts scopedPrompts{prompts};
    CBackupDB db;
    CVxSimulator sim;
    CountingBuildCardDlg dialog;
};

} // namespace

TEST_F(BuildCardDlgTest, RefreshBeepsAndAsksForTheFolderOnOneConnection)
{
    OpenOnController();
    QSignalSpy connections(&sim, &CVxSimulator::HostConnected);
    sim.SetFileList({"a", "b", "c"});
    RefreshAndWait();
    EXPECT_EQ(dialog.AvailableFiles(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(sim.ReceivedCodes(), QList<quint8>({quint8(ControllerCommand::Beep), quint8(ControllerCommand::RequireDir)}));
    EXPECT_EQ(ControllerFrame::Command(ControllerCommand::RequireDir), QByteArray("\x02\x01\x35\x03"));
    ASSERT_EQ(sim.Beeps().size(), 1);
    EXPECT_EQ(sim.Beeps().first().duration, 1);
    EXPECT_EQ(sim.Beeps().first().pitch, 3);
    EXPECT_TRUE(dialog.StatusText().isEmpty());

    // The simulator's record runs on across refreshes, so RequireDir now counts 2 while the
    // connection count stays at 1.
    RefreshAndWait();
    EXPECT_EQ(sim.CountOf(ControllerCommand::RequireDir), 2);
    EXPECT_EQ(connections.size(), 1) << "asked again on the same connection";
}

TEST_F(BuildCardDlgTest, FolderRepliesListPlainNamesOnly)
{
    OpenOnController(2);
    const struct {
        QStringList names; // as the simulator sends them, joined by CR
        QStringList listed;
    } cases[] = {
        {{"a", "b", ""}, {"a", "b"}},
        {{"x.bmp", "", "y.bmp"}, {"x.bmp", "y.bmp"}},
        {{"../x", "ok"}, {"ok"}},
        {{".hidden", "sub/pic", "pic"}, {"pic"}},
        {{}, {}}, // flag 0x20: no list
    };
    // One dialog runs through the cases, so each reply has to replace the list before it: the last
    // case must turn "pic" into an empty list.
    for (const auto& c : cases) {
        sim.SetFileList(c.names);
        RefreshAndWait();
        EXPECT_EQ(dialog.AvailableFiles(), c.listed) << c.names.join(u'|').toStdString();
    }
    EXPECT_TRUE(LogText().contains(QStringLiteral("\"../x\" is left out"))) << LogText().toStdString();
}

TEST_F(BuildCardDlgTest, FlagBitLeavesTheListEmptyEvenWithData)
{
    OpenOnController();
    sim.SetFileList({"a"});
    RefreshAndWait();
    const int before = dialog.replies;
    // The length is 4: the flag byte 0x20, then z, CR and w. As z is no hex digit, the escape ends
    // before it. The data holds two names, yet with the flag set the list must end up empty,
    // without the earlier "a" too.
    sim.SendEvent(quint8(ControllerEvent::Data), QByteArray("\x20z\rw", 4));
    ASSERT_TRUE(until([&] { return dialog.replies > before; }));
    EXPECT_TRUE(dialog.AvailableFiles().isEmpty());
}

TEST_F(BuildCardDlgTest, AChangedAddressClosesTheOldLinkFirst)
{
    OpenOnController();
    sim.SetFileList({"first"});
    RefreshAndWait();
    CVxSimulator other;
    ASSERT_TRUE(other.Listen(0));
    other.SetFileList({"second"});
    QSignalSpy dropped(&sim, &CVxSimulator::HostDisconnected);
    Field(CBuildCardDlg::kPortId)->setText(QString::number(other.Port()));
    RefreshAndWait();
    EXPECT_EQ(dialog.AvailableFiles(), QStringList({"second"}));
    // The old simulator learns of the closed link through the event loop, so this has to be waited
    // for.
    EXPECT_TRUE(until([&] { return dropped.size() == 1 && !sim.HasHost(); }));
}

TEST_F(BuildCardDlgTest, ShareFolderListsItsEntriesOnce)
{
    writeFile(QStringLiteral("cards/a.bmp"), "x");
    writeFile(QStringLiteral("cards/.hidden"), "x");
    ASSERT_TRUE(QDir(path()).mkpath(QStringLiteral("cards/sub")));
    dialog.SetDeviceType(1);
    dialog.SetShareFolders(path(QStringLiteral("cards")), QString());
    dialog.InitDialog();
    EXPECT_FALSE(Field(CBuildCardDlg::kAddressId)->isEnabled());
    // The second refresh must fill the list afresh; appending would show a.bmp and sub twice.
    dialog.OnRefresh();
    dialog.OnRefresh();
    EXPECT_EQ(dialog.AvailableFiles(), QStringList({"a.bmp", "sub"}));
    EXPECT_EQ(dialog.StatusText(), path(QStringLiteral("cards")));
}

TEST_F(BuildCardDlgTest, NoShareFolderAsksForTheSetting)
{
    dialog.SetDeviceType(1);
    dialog.InitDialog();
    dialog.OnRefresh();
    EXPECT_EQ(dialog.StatusText(), "Please setup the Kitchen_tNode folders in system setting first.");
    EXPECT_TRUE(dialog.AvailableFiles().isEmpty());
}

TEST_F(BuildCardDlgTest, ReorderedCardsAreStoredOnOkOnly)
{
    ASSERT_TRUE(db.SetItemCards(Hot, Tea, {"A", "B", "C"}, 0));
    dialog.SetDeviceType(0);
    dialog.InitDialog();
    EXPECT_EQ(dialog.windowTitle(), "Tea Build Card Setup");
    EXPECT_EQ(dialog.Cards(), QStringList({"A", "B", "C"}));

    CardList()->setCurrentRow(0);
    EXPECT_EQ(Field(CBuildCardDlg::kFileNameId)->text(), "A");
    // A is in row 0, so OnUp changes nothing. OnDown swaps it with B, and the selection moves
    // along to row 1.
    dialog.OnUp();
    dialog.OnDown();
    EXPECT_EQ(dialog.Cards(), QStringList({"B", "A", "C"}));
    EXPECT_EQ(CardList()->currentRow(), 1);
    dialog.reject();
    EXPECT_EQ(StoredCards(), QStringList({"A", "B", "C"})) << "Cancel stores nothing";

    // The rejected dialog still holds its edited list, so accepting it now stores B, A, C with idx
    // counted from 0.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(DatabaseRows(db, QStringLiteral("select idx, file from f_itemcard where devtype = 0 order by idx")),
              QStringList({"0|B", "1|A", "2|C"}));
}

TEST_F(BuildCardDlgTest, DuplicatesAndUnsafeNamesAreRefused)
{
    dialog.SetDeviceType(0);
    dialog.InitDialog();
    // The rows build on each other and warnings is a running total, so C is added with the count
    // still at 1. A repeated or empty name is dropped without a message; the name with a path gets
    // one.
    const struct {
        const char* typed;
        QStringList cards;
        int warnings;
    } cases[] = {
        {"B", {"B"}, 0},
        {"B", {"B"}, 0},
        {"", {"B"}, 0},
        {"../pic", {"B"}, 1},
        {"C", {"B", "C"}, 1},
    };
    for (const auto& c : cases) {
        Field(CBuildCardDlg::kFileNameId)->setText(QString::fromUtf8(c.typed));
        dialog.OnAddNew();
        EXPECT_EQ(dialog.Cards(), c.cards) << c.typed;
        EXPECT_EQ(prompts.asked().size(), c.warnings) << c.typed;
    }
    // C is the last row, so OnDown does nothing and OnDelete removes C. That clears the selection,
    // which leaves the next OnUp and OnDelete without effect.
    CardList()->setCurrentRow(1);
    dialog.OnDown();
    dialog.OnDelete();
    EXPECT_EQ(dialog.Cards(), QStringList({"B"}));
    EXPECT_EQ(CardList()->currentRow(), -1);
    dialog.OnUp();
    dialog.OnDelete();
    EXPECT_EQ(dialog.Cards(), QStringList({"B"})) << "nothing selected";
}

TEST_F(BuildCardDlgTest, AListTheDatabaseRefusesKeepsTheDialogOpen)
{
    dialog.SetDeviceType(0);
    // SetUp registered Tea but not Gone, so the database refuses cards for this item.
    dialog.SetItemName(QStringLiteral("Gone"));
    dialog.InitDialog();
    // The dialog has to be shown, or isVisible would be false whatever accept does.
    dialog.show();
    Field(CBuildCardDlg::kFileNameId)->setText(QStringLiteral("pic.bmp"));
    dialog.OnAddNew();
    dialog.accept();
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked().first().icon, IPrompts::Icon::Warning);
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
}
