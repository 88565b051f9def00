/*
 * Runs CDialogTranslator over a small dialog whose widgets cover the different cases: with a text
 * id, without one and with an id that has no text. Each test loads a language table, applies the
 * translator and compares texts and fonts. Language files are written to the test's directory
 * first, as the table loads them by name.
 */
#include "widgets/DialogTranslator.h"

#include "common/LanguageManager.h"

#include "LanguageFile.h"
#include "RecordingNotifier.h"
#include "TempDirTest.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

class DialogTranslatorTest : public TempDirTest {
protected:
    RecordingNotifier notifier;
    // Declared after the notifier it refers to, so it is destroyed first and never outlives it.
    ScopedNotifier scope{notifier};

    struct Dialog {
        // Must stay the first member, because the widgets below take it as parent while they are
        // constructed. As their parent it also deletes them.
        QDialog dialog;
        QLabel* label = new QLabel(QStringLiteral("label"), &dialog);
        QLabel* shared = new QLabel(QStringLiteral("shared"), &dialog);
        QLabel* plain = new QLabel(QStringLiteral("no id"), &dialog);
        QLabel* unknown = new QLabel(QStringLiteral("unknown id"), &dialog);
        QPushButton* button = new QPushButton(QStringLiteral("button"), &dialog);
        QComboBox* combo = new QComboBox(&dialog);
        QTreeWidget* tree = new QTreeWidget(&dialog);

        Dialog()
        {
            auto* layout = new QVBoxLayout(&dialog);
            // The element type is spelled out because the pointers have different types and none
            // could be deduced.
            for (QWidget* w : std::initializer_list<QWidget*>{label, shared, plain, unknown, button, combo, tree})
                layout->addWidget(w);
            CDialogTranslator::SetTextId(label, 10201);
            CDialogTranslator::SetTextId(shared, 10703);
            CDialogTranslator::SetTextId(unknown, 99999);
            CDialogTranslator::SetTextId(button, 30950);
            // The combo box gets an id on purpose: the file below has a text for it, and the test
            // checks that the entry stays as it was.
            CDialogTranslator::SetTextId(combo, 30951);
            combo->addItem(QStringLiteral("choice"));
        }
    };
};

TEST_F(DialogTranslatorTest, TranslatesLabelsAndButtons)
{
    // Id 10703 is left out of the file, so the shared label must show the table's own text for it.
    writeFile("Language/de.xml",
              LanguageFile(R"(<Font Name="MS Sans Serif" Size="14"/>)"
                           R"(<Str Id="10201" Foreign="IP-Adresse:"/><Str Id="30950" Foreign="Start"/>)"
                           R"(<Str Id="30951" Foreign="Halt"/>)"));
    CLanguageManager table;
    ASSERT_TRUE(table.Load(QStringLiteral("de.xml")));
    Dialog d;
    EXPECT_TRUE(CDialogTranslator(table).TranslateDialog(&d.dialog));
    d.dialog.show();

    EXPECT_EQ(d.label->text(), "IP-Adresse:");
    EXPECT_EQ(d.shared->text(), "Edit Categories & Items Names");
    EXPECT_EQ(d.plain->text(), "no id");
    EXPECT_EQ(d.unknown->text(), "unknown id");
    EXPECT_EQ(d.button->text(), "Start");
    // The combo box takes the font only.
    EXPECT_EQ(d.combo->currentText(), "choice");
    for (QWidget* w : std::initializer_list<QWidget*>{&d.dialog, d.label, d.plain, d.button, d.combo}) {
        // Qt sets WA_SetFont on a widget that was given a font directly, not on one that inherits
        // its parent's. This tells the widgets the translator touched from the others.
        EXPECT_TRUE(w->testAttribute(Qt::WA_SetFont)) << w->metaObject()->className();
        EXPECT_EQ(w->font().pointSize(), 14);
    }
    // TranslateDialog passes over the tree, while ApplyFont, tested further down, does reach it.
    EXPECT_FALSE(d.tree->testAttribute(Qt::WA_SetFont));
}

TEST_F(DialogTranslatorTest, WithoutLanguageFileKeepsTheFont)
{
    CLanguageManager table;
    // An empty name loads no file: the texts come from the table itself and there is no font to
    // apply, so both calls must leave the fonts alone.
    table.Load(QString());
    Dialog d;
    const CDialogTranslator translator(table);
    translator.TranslateDialog(&d.dialog);
    translator.ApplyFont(&d.dialog);
    EXPECT_EQ(d.label->text(), "IP:");
    EXPECT_EQ(d.button->text(), "Run");
    EXPECT_FALSE(d.dialog.testAttribute(Qt::WA_SetFont));
    EXPECT_FALSE(d.label->testAttribute(Qt::WA_SetFont));
}

TEST_F(DialogTranslatorTest, ApplyFontReachesDirectChildren)
{
    writeFile("Language/f.xml", LanguageFile(R"(<Font Name="MS Sans Serif" Size="13"/>)"));
    CLanguageManager table;
    ASSERT_TRUE(table.Load(QStringLiteral("f.xml")));
    Dialog d;
    CDialogTranslator(table).ApplyFont(&d.dialog);
    EXPECT_TRUE(d.tree->testAttribute(Qt::WA_SetFont));
    EXPECT_EQ(d.tree->font().pointSize(), 13);
    // The label has an id, yet its text stays, since ApplyFont does not translate.
    EXPECT_EQ(d.label->text(), "label");
}

TEST_F(DialogTranslatorTest, FillComboBoxTakesConsecutiveTexts)
{
    writeFile("Language/de.xml",
              LanguageFile(R"(<Str Id="11350" Foreign="Eins"/><Str Id="11352" Foreign="Drei"/>)"));
    CLanguageManager table;
    ASSERT_TRUE(table.Load(QStringLiteral("de.xml")));
    const CDialogTranslator translator(table);
    QComboBox list;
    list.addItem(QStringLiteral("old"));

    // A count of zero, a negative count and a null box are refused before the list is touched.
    EXPECT_FALSE(translator.FillComboBox(&list, 11350, 0));
    EXPECT_FALSE(translator.FillComboBox(&list, 11350, -1));
    EXPECT_FALSE(translator.FillComboBox(nullptr, 11350, 2));
    EXPECT_EQ(list.count(), 1) << "a refused fill leaves the entries";

    // Takes ids 11350, 11351 and 11352. Three entries afterwards, not four, show that the old one
    // was removed.
    ASSERT_TRUE(translator.FillComboBox(&list, 11350, 3));
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.itemText(0), "Eins");
    EXPECT_EQ(list.itemText(1), table.GetText(11351)) << "a text missing from the table gives what the table has";
    EXPECT_EQ(list.itemText(2), "Drei");
}
