/*
 * Drives the ticket printer page through its child widgets, which are looked up by numeric object
 * names, and checks what it shows, what it puts back after a bad entry and what it stores. Each
 * case starts with open, which loads a settings file and fills the page from it, then changes
 * widgets and usually ends in OnOK. Results land in two places: station values are read from
 * setting, while codes and widths per printer type are read through static functions of
 * CVXSetting.
 */
#include "settingslib/PPTicketPrtr.h"

#include "common/Prompts.h"

#include "ScriptedPrompts.h"
#include "SheetPageFixture.h"
#include "WritesFail.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// Type 0 shows the Epson values and type 2 the Star ones. Their t0 codes and widths differ, so a
// test can tell from "1b,45" and 42, or "1b,46" and 48, which type filled the edits.
const QByteArray kPrinters = "<TicketPrn><Epson width=\"42\" t0=\"1b,45\" t6=\"1b,72\"/>"
                             "<Star width=\"48\" t0=\"1b,46\"/></TicketPrn>";

class PPTicketPrtrTest : public SheetPageFixture<CPPTicketPrtr> {
protected:
    void open(const QByteArray& station) { openWith(kPrinters + station); }

    // Setting the text does not move the focus, so a FocusOut event is sent by hand. sendEvent
    // delivers it at once, so the page has already reacted when this returns, and no window has to
    // be shown.
    void leave(const char* id, const QString& text)
    {
        auto* edit = control<QLineEdit>(id);
        edit->setText(text);
        QFocusEvent left(QEvent::FocusOut);
        QCoreApplication::sendEvent(edit, &left);
    }

    // Reads the codes as stored for a type, by its combo box index, so unsaved text in the edits
    // has no part in the result.
    static QStringList storedCodes(int printerType)
    {
        QStringList codes;
        CVXSetting::LoadTicketFormatTags(printerType, codes);
        return codes;
    }

};

} // namespace

TEST_F(PPTicketPrtrTest, TagsShowAsWritten)
{
    open("<VX3/>");
    QStringList shown;
    // Only labels that start with '<' count. One whose format is not PlainText gets " (rich)"
    // added and fails the comparison, since Qt could take "<b>" for markup and not show it. The
    // expected list follows the order in which findChildren meets the labels.
    for (const QLabel* label : page.findChildren<QLabel*>())
        if (label->text().startsWith('<'))
            shown << label->text() + (label->textFormat() == Qt::PlainText ? "" : " (rich)");
    EXPECT_EQ(shown, (QStringList{"<b>", "</b>", "<red>", "</red>", "<i>", "</i>", "<pc>"}));
}

TEST_F(PPTicketPrtrTest, UsbIsOnlyForTheVx4200)
{
    open("<VX3><TcktDir>3</TcktDir><DevTyp>2</DevTyp></VX3>");
    EXPECT_FALSE(control<QAbstractButton>("1167")->isHidden());
    EXPECT_TRUE(control<QAbstractButton>("1167")->isChecked());

    // The loaded port 3 has its button hidden by this change. The choice has to move to a visible
    // button, or OnOK would store a port that the user can no longer see.
    page.ApplyDeviceType(0);
    EXPECT_TRUE(control<QAbstractButton>("1167")->isHidden());
    EXPECT_TRUE(control<QAbstractButton>("11702")->isChecked()) << "COM1 takes over from USB";
    page.OnOK();
    EXPECT_EQ(setting.GetTicketPort(), 1);
}

TEST_F(PPTicketPrtrTest, LeavingABadEditWarnsAndRepairsIt)
{
    open("<VX3><TckCpy>2</TckCpy></VX3>");
    ScriptedPrompts prompts;
    const ScopedPrompts installed(prompts);

    // Each kind of edit is repaired differently: a bad code list is emptied, the copies return to
    // the loaded 2 and the width returns to the printer type's 42. Five edits are left but only
    // three hold bad input, hence three warnings.
    leave("1108", "1b,zz");
    EXPECT_EQ(control<QLineEdit>("1108")->text(), "");
    leave("1109", "1b,0d");
    leave("1110", "");
    EXPECT_EQ(control<QLineEdit>("1109")->text(), "1b,0d") << "a good list and an empty one are accepted";
    leave("1323", "abc");
    EXPECT_EQ(control<QLineEdit>("1323")->text(), "2");
    leave("1319", "-4");
    EXPECT_EQ(control<QLineEdit>("1319")->text(), "42");

    ASSERT_EQ(prompts.asked().size(), 3);
    EXPECT_EQ(prompts.asked().at(0).text, "Please input a valid hex string.");
    EXPECT_EQ(prompts.asked().at(1).text, "Please input a valid numeric string.");
    EXPECT_EQ(prompts.asked().at(2).text, "Please input a valid numeric string.");
    for (const auto& asked : prompts.asked()) {
        EXPECT_EQ(asked.caption, "Warning");
        EXPECT_EQ(asked.icon, IPrompts::Icon::Warning);
    }
}

TEST_F(PPTicketPrtrTest, TemplateShowsItsLinesAndIsSavedWithCrLf)
{
    // The file holds a bare line feed, which gives two text blocks. Saving joins them with a
    // carriage return and line feed.
    open("<VX3><TcktTags>a\nb</TcktTags></VX3>");
    EXPECT_EQ(control<QPlainTextEdit>("8083")->blockCount(), 2);
    page.OnOK();
    EXPECT_EQ(setting.GetTicketFormat(), "a\r\nb");
}

TEST_F(PPTicketPrtrTest, SwitchingPrinterTypesDropsUnsavedCodes)
{
    open("<VX3><TcktPrn>0</TcktPrn></VX3>");
    EXPECT_EQ(control<QLineEdit>("1108")->text(), "1b,45");
    control<QLineEdit>("1108")->setText("1b,99");
    // Index 2 reloads the edits from the Star entry. Going back to 0 reads Epson's stored codes
    // again, so the typed "1b,99" is gone.
    control<QComboBox>("1312")->setCurrentIndex(2);
    EXPECT_EQ(control<QLineEdit>("1108")->text(), "1b,46");
    EXPECT_EQ(control<QLineEdit>("1319")->text(), "48");
    control<QComboBox>("1312")->setCurrentIndex(0);
    EXPECT_EQ(control<QLineEdit>("1108")->text(), "1b,45");
    EXPECT_EQ(control<QLineEdit>("1110")->text(), "1b,72") << "t6 is the red code";
    EXPECT_EQ(control<QLineEdit>("1319")->text(), "42");
}

TEST_F(PPTicketPrtrTest, OkWritesTheTypesCodesAndWidthThenTheStation)
{
    open("<VX3><TcktPrn>0</TcktPrn><TckCpy>1</TckCpy></VX3>");
    control<QComboBox>("1312")->setCurrentIndex(2); // Star
    // The ids are in storage order: the edit at position i supplies code i, so "1110" comes last
    // and is stored as "1b,6". A different text in each edit makes a swapped pair visible.
    const char* edits[] = {"1108", "1109", "1315", "1313", "1314", "1316", "1110"};
    for (int i = 0; i < 7; ++i)
        control<QLineEdit>(edits[i])->setText(QStringLiteral("1b,%1").arg(i));
    control<QLineEdit>("1319")->setText("33");
    control<QLineEdit>("1323")->setText("3");
    control<QAbstractButton>("11718")->click();

    page.OnOK();
    EXPECT_EQ(storedCodes(2), (QStringList{"1b,0", "1b,1", "1b,2", "1b,3", "1b,4", "1b,5", "1b,6"}));
    EXPECT_EQ(CVXSetting::GetTicketPrinterWidth(2), 33);
    EXPECT_EQ(storedCodes(0).at(0), "1b,45") << "the other type is left alone";
    EXPECT_EQ(setting.GetTicketPrinterType(), 2);
    EXPECT_EQ(setting.GetTicketCopies(), 3);
    EXPECT_TRUE(setting.GetStationOptionBool(13, false));
}

TEST_F(PPTicketPrtrTest, CustomTypeIsStoredUnderCustomer)
{
    open("<VX3><TcktPrn>5</TcktPrn></VX3>");
    EXPECT_EQ(control<QComboBox>("1312")->currentText(), "Custom");
    control<QLineEdit>("1108")->setText("1c");
    page.OnOK();
    EXPECT_TRUE(readFile("zentabo.xml").contains("<Customer")) << readFile("zentabo.xml").toStdString();
}

TEST_F(PPTicketPrtrTest, HiddenChecksKeepTheirLoadedValues)
{
    // The second argument of each read below is the opposite of the expected result, so a value
    // that merely falls back to it fails the check.
    open("<VX3><TcktSBld>1</TcktSBld><PrnMdOrd>1</PrnMdOrd></VX3>");
    EXPECT_TRUE(control<QAbstractButton>("11720")->isHidden());
    page.OnOK();
    EXPECT_TRUE(setting.GetStationOptionBool(101, false));
    EXPECT_FALSE(setting.GetStationOptionBool(102, true));
    EXPECT_TRUE(setting.GetStationOptionBool(181, false));
}

TEST_F(PPTicketPrtrTest, FailedCodeSaveIsToldAndTheStationStillTakesItsValues)
{
    open("<VX3><TckCpy>1</TckCpy></VX3>");
    control<QLineEdit>("1323")->setText("4");
    ScriptedPrompts prompts;
    const ScopedPrompts installed(prompts);
    {
        // Writing fails only inside this block. The copies are then read from the setting in
        // memory, so they show 4 although the codes could not be saved.
        const WritesFail fail;
        page.OnOK();
    }
    EXPECT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(setting.GetTicketCopies(), 4);
}
