/*
 * Checks the dialog that edits the name of a category, an item or a sum name. Run blocks while the
 * dialog is open, so each test first queues a driver step that inspects the widgets and clicks OK
 * ("1") or Cancel ("2"); the getters are read after Run returns. For a category the colour button
 * "8084" is visible and stored colours come from the database, while the other two kinds are run
 * without a database and hide the button.
 */
#include "common/VX256Attr.h"
#include "orderdb/BackupDB.h"
#include "settingslib/NameProperties.h"
#include "widgets/ButtonST.h"

#include "ModalDriver.h"
#include "RecordingNotifier.h"
#include "TempDirTest.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class NamePropertiesTest : public TempDirTest {
protected:
    static QLineEdit* edit(QWidget& dialog) { return dialog.findChild<QLineEdit*>(QStringLiteral("1125")); }
    static QPushButton* button(QWidget& dialog, const char* id)
    {
        return dialog.findChild<QPushButton*>(QString::fromUtf8(id));
    }

    // Declared before scopedNotifier, which takes it by reference, so it is also destroyed later.
    RecordingNotifier notifier;
    ScopedNotifier scopedNotifier{notifier};
};

} // namespace

TEST_F(NamePropertiesTest, CategoryShowsItsNameAndColours)
{
    CBackupDB db;
    ASSERT_TRUE(db.Open(path(QStringLiteral("backup.db"))));
    // The apostrophe makes sure that a name with a quote in it still finds its stored colours.
    ASSERT_TRUE(db.AddCategory(QStringLiteral("Chef's"), 12, 200));
    CNameProperties dialog;
    ModalDriver driver;
    driver.Then([](QWidget& d) {
        EXPECT_EQ(edit(d)->text(), "Chef's");
        EXPECT_TRUE(button(d, "8084")->isVisible());
        ModalDriver::Click(d, QStringLiteral("1"));
    });

    EXPECT_EQ(dialog.Run(QStringLiteral("Chef's"), NameKind::Category, &db), QDialog::Accepted);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(dialog.GetName(), "Chef's");
    EXPECT_EQ(dialog.GetBackground(), 12);
    EXPECT_EQ(dialog.GetForeground(), 200);
    // The button is given the RGB value of palette index 12, not the index itself.
    EXPECT_EQ(dialog.AttributeButton()->GetColor(CButtonST::BackAll), CVX256Attr::IndexToRGB(12));
}

TEST_F(NamePropertiesTest, NewCategoryStartsWhiteOnWhite)
{
    CNameProperties dialog;
    ModalDriver driver;
    driver.Then([](QWidget& d) {
        // With no name yet, OK is disabled; the text set next has to enable it, or the click could
        // not close the dialog.
        EXPECT_FALSE(button(d, "1")->isEnabled());
        ModalDriver::SetText(d, QStringLiteral("1125"), QStringLiteral("Grill"));
        ModalDriver::Click(d, QStringLiteral("1"));
    });
    EXPECT_EQ(dialog.Run(QString(), NameKind::Category, nullptr), QDialog::Accepted);
    EXPECT_EQ(dialog.GetName(), "Grill");
    EXPECT_EQ(dialog.GetBackground(), 0);
    EXPECT_EQ(dialog.GetForeground(), 0);
}

// An empty or blank name would leave a row no one can tell apart.
TEST_F(NamePropertiesTest, ItemNameMustNotBeBlank)
{
    CNameProperties dialog;
    ModalDriver driver;
    driver.Then([](QWidget& d) {
        EXPECT_FALSE(button(d, "8084")->isVisible());
        EXPECT_EQ(edit(d)->text(), "Fries");
        for (const char* blank : {"", "   "}) {
            edit(d)->setText(QString::fromUtf8(blank));
            EXPECT_FALSE(button(d, "1")->isEnabled()) << '"' << blank << '"';
        }
        // Calls the slot by name, which gets past the disabled OK button as another way of
        // accepting might. The direct connection runs it at once, so the next line already sees
        // whether the dialog stayed open.
        QMetaObject::invokeMethod(&d, "accept", Qt::DirectConnection);
        EXPECT_TRUE(d.isVisible());
        edit(d)->setText(QStringLiteral("Chips"));
        EXPECT_TRUE(button(d, "1")->isEnabled());
        ModalDriver::Click(d, QStringLiteral("1"));
    });
    EXPECT_EQ(dialog.Run(QStringLiteral("Fries"), NameKind::Item, nullptr), QDialog::Accepted);
    EXPECT_EQ(dialog.GetName(), "Chips");
}

TEST_F(NamePropertiesTest, CancelReadsNothingBack)
{
    CNameProperties dialog;
    ModalDriver driver;
    driver.Then([](QWidget& d) {
        EXPECT_FALSE(button(d, "8084")->isVisible());
        // The typed name must be lost: after Cancel the getter still gives the name passed to Run.
        ModalDriver::SetText(d, QStringLiteral("1125"), QStringLiteral("Other"));
        ModalDriver::Click(d, QStringLiteral("2"));
    });
    EXPECT_EQ(dialog.Run(QStringLiteral("Salt"), NameKind::SumName, nullptr), QDialog::Rejected);
    EXPECT_EQ(dialog.GetName(), "Salt");
}
