#include "settingslib/OrderStatusDlg.h"

#include "common/LanguageManager.h"
#include "common/Prompts.h"

#include "ModalDriver.h"
#include "ScriptedPrompts.h"
#include "TempDirTest.h"
#include "WritesFail.h"

#include <QDomDocument>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

class OrderStatusDlgTest : public TempDirTest {
protected:
    void writeSettings(const char* body) const
    {
        writeFile("zentabo.xml", QByteArray("<Setting Version=\"1.0.0.2\">") + body + "</Setting>");
    }
    // Parses the file anew on each call, so the result shows what is on disk now. Without the
    // element the result is a null element, whose attributes read as empty.
    QDomElement statusNames() const
    {
        document.setContent(readFile("zentabo.xml"));
        return document.documentElement().firstChildElement("OrderStatusNames");
    }
    // Lists the texts in the order of kEditIds, which the tests expect to match s0 to s4.
    static QStringList edits(QWidget& dialog)
    {
        QStringList texts;
        for (const int id : COrderStatusDlg::kEditIds)
            texts << static_cast<QLineEdit*>(ModalDriver::Find(dialog, QString::number(id)))->text();
        return texts;
    }
    static void clearAll(QWidget& dialog)
    {
        for (const int id : COrderStatusDlg::kEditIds)
            ModalDriver::SetText(dialog, QString::number(id), QString());
    }

    ScriptedPrompts scripted;
    ScopedPrompts prompts{scripted};
    mutable QDomDocument document;
};

} // namespace

TEST_F(OrderStatusDlgTest, OpensWithStoredOrBuiltInNames)
{
    // A stored empty name is kept: s1="" shows an empty field, not the built-in "Processing". The
    // built-in names are used when the element is missing, and the fifth of them is empty.
    const struct {
        const char* name;
        const char* body;
        QStringList shown;
    } cases[] = {
        {"none stored", "", {"Waiting", "Processing", "Delivering to Counter", "Sold out", ""}},
        {"stored", R"(<OrderStatusNames s0="New" s1="" s2="Hot" s3="" s4="Gone"/>)", {"New", "", "Hot", "", "Gone"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(c.body);
        COrderStatusDlg dialog;
        dialog.InitDialog();
        EXPECT_EQ(edits(dialog), c.shown);
    }
}

TEST_F(OrderStatusDlgTest, OkStoresEveryNameAsTypedAndCancelNothing)
{
    writeSettings(R"(<OrderStatusNames s0="a" s1="b" s2="c" s3="d" s4="e"/>)");
    ModalDriver driver;
    QStringList shown;
    driver.Then([&](QWidget& d) {
        shown = edits(d);
        // Clears the fields before cancelling, so finding "a" in the file afterwards shows that
        // nothing was written.
        clearAll(d);
        ModalDriver::Click(d, "2");
    });
    COrderStatusDlg cancelled;
    EXPECT_EQ(cancelled.exec(), QDialog::Rejected);
    EXPECT_EQ(shown, (QStringList{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(statusNames().attribute("s0"), "a");

    driver.Then([](QWidget& d) {
        clearAll(d);
        ModalDriver::Click(d, "1");
    });
    COrderStatusDlg accepted;
    EXPECT_EQ(accepted.exec(), QDialog::Accepted);
    EXPECT_TRUE(driver.Finished());
    const QDomElement names = statusNames();
    const QDomNamedNodeMap attributes = names.attributes();
    EXPECT_EQ(attributes.count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(names.hasAttribute(QStringLiteral("s%1").arg(i))) << i;
        // The fallback "missing" tells an absent attribute from one stored as empty.
        EXPECT_EQ(names.attribute(QStringLiteral("s%1").arg(i), "missing"), "") << i;
    }
    EXPECT_TRUE(scripted.asked().isEmpty());
}

TEST_F(OrderStatusDlgTest, AFailedSaveSaysSoAndKeepsTheDialogOpen)
{
    writeSettings("");
    const QByteArray before = readFile("zentabo.xml");
    COrderStatusDlg dialog;
    dialog.InitDialog();
    static_cast<QLineEdit*>(ModalDriver::Find(dialog, "1107"))->setText("Ready");
    dialog.show();
    {
        // Writes fail only inside this block; its end lets the second accept below save normally.
        WritesFail fail;
        dialog.accept();
    }
    EXPECT_TRUE(dialog.isVisible());
    // Rejected is also the result a dialog starts with, so this shows that the failed accept never
    // completed.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(scripted.asked().size(), 1);
    EXPECT_EQ(scripted.asked()[0].icon, IPrompts::Icon::Warning);
    EXPECT_TRUE(scripted.asked()[0].text.contains("could not be saved"));
    EXPECT_EQ(readFile("zentabo.xml"), before);
    EXPECT_EQ(dialog.GetNames().first(), "Ready");

    dialog.accept();
    EXPECT_EQ(statusNames().attribute("s0"), "Ready");
    // Still one prompt: the retry saved without asking again.
    EXPECT_EQ(scripted.asked().size(), 1);
}
