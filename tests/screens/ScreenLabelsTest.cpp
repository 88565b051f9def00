/*
 * Holds the label, cut-text and blank-label checks to two standards: they find nothing on the
 * screens the catalogue visits, and they find one fault, by name, in small windows built to have
 * it. The first test gathers offenders over all visits before it asserts, so one run lists them
 * with their screens' names, then compares a few contents with the sample. The second walks a
 * table of builders, calling each for a mended and then a faulty window. The builders name the
 * control at fault "offender", and the test looks for that name at the start of the message.
 */
#include "LabelCheck.h"
#include "ScreenCatalog.h"

#include "TempDirTest.h"

#include "app/pages/DemoPreview.h"
#include "app/pages/VxDemoWnd.h"
#include "common/FolderHelpers.h"
#include "common/LanguageManager.h"
#include "settingslib/DlgSummarySetting.h"
#include "stations/DosScreen.h"
#include "widgets/ButtonST.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

class ScreenLabelsTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The base SetUp has to run first, as the sample goes into the directory that is current
        // after it. A failure here is fatal, so gtest skips the test body but still calls
        // TearDown.
        ASSERT_TRUE(ScreenCatalog::UseSampleFolder(QDir::currentPath()));
    }
    void TearDown() override
    {
        SetModuleFolder(QString());
        TempDirTest::TearDown();
    }
};

QString report(const QStringList& offenders)
{
    // gtest evaluates a streamed message only when its expectation fails, so a passing run never
    // builds this text.
    return offenders.join(QStringLiteral("\n"));
}

QStringList entriesBesideTheProgram()
{
    // Compares by name alone: an added or removed entry shows, a file rewritten in place does not.
    // QDir sorts by name unless told otherwise, so two lists of an unchanged folder are equal.
    return QDir(QCoreApplication::applicationDirPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

// What the sample shows where a manager looks for it: rows of the item
// filter, the categories of the item setup, the demo orders of the designer.
QString sampleContentOf(const QString& name, QWidget& window)
{
    if (name == "item-filter") {
        QStringList rows;
        // The counts come in the order findChildren meets the grids, so the expected "2 3 0"
        // depends on the order of the window's children as well as on their rows.
        for (QTableWidget* grid : window.findChildren<QTableWidget*>())
            rows << QString::number(grid->rowCount());
        return rows.join(' ');
    }
    if (name == "item-setup") {
        QStringList names;
        for (QTreeWidget* tree : window.findChildren<QTreeWidget*>())
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                names << tree->topLevelItem(i)->text(0);
        return names.join(' ');
    }
    if (name == "designer") {
        // The cast is unchecked: it holds only while the catalogue gives the name "designer" to a
        // CVxDemoWnd and to no other window.
        const CDosScreen& cells = static_cast<CVxDemoWnd&>(window).Preview().Device().GetDosScreen();
        QString screen;
        // The cells are read row by row into one string with no break between rows, so the number
        // is found wherever on the screen it stands.
        for (int row = 0; row < cells.GetRows(); ++row)
            for (int column = 0; column < cells.GetColumns(); ++column)
                screen += QChar(cells.GetChar(column, row));
        // Reduced to a fixed text, so that the expectation does not depend on the rest of the
        // screen. A missing order gives an empty string, which fails the comparison.
        return screen.contains("1003") ? QStringLiteral("order 1003") : QString();
    }
    return {};
}

} // namespace

TEST_F(ScreenLabelsTest, EveryShownControlIsNamedAndNoTextIsCutOrBlank)
{
    // Taken before the first visit, so that whatever opening a screen writes shows up as a
    // difference at the end.
    const QStringList before = entriesBesideTheProgram();
    QStringList unlabelled;
    QStringList cutTexts;
    QStringList blank;
    QStringList names;
    QMap<QString, QString> content;
    // The callback keeps only strings, so nothing gathered here refers to a window once its visit
    // is over.
    const int visits = ScreenCatalog::VisitAll([&](const QString& name, QWidget& window) {
        names << name;
        for (const QString& offender : UnlabelledControls(window))
            unlabelled << name + ": " + offender;
        for (const QString& offender : CutTexts(window))
            cutTexts << name + ": " + offender;
        for (const QString& offender : BlankLabels(window))
            blank << name + ": " + offender;
        content[name] = sampleContentOf(name, window);
    });
    EXPECT_EQ(visits, names.size());
    // removeDuplicates shortens the list and returns how many names it dropped, so it must follow
    // the comparison with the visit count. Names have to differ because the content map is keyed
    // by them: a second window of the same name would overwrite the first one's entry.
    EXPECT_EQ(names.removeDuplicates(), 0) << "every page and dialog has a name of its own";
    // A page that is never visited yields no offenders, so the empty lists below would pass
    // without it. These names make sure the visits reached the pages that matter.
    for (const char* page : {"station-sheet-order-property-screen-1", "station-sheet-order-property-screen-2",
                             "station-sheet-main-screen-property-screen-1", "station-sheet-summary-screen-2",
                             "station-sheet-bump-off-screen-1", "item-filter", "designer", "system-settings-general"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(page))) << page << " not visited";
    EXPECT_TRUE(unlabelled.isEmpty()) << report(unlabelled).toStdString();
    EXPECT_TRUE(cutTexts.isEmpty()) << report(cutTexts).toStdString();
    EXPECT_TRUE(blank.isEmpty()) << report(blank).toStdString();

    // For a screen that was not visited, operator[] gives an empty string, so the comparison fails
    // instead of being passed over.
    EXPECT_EQ(content["item-filter"], "2 3 0") << "categories, the first one's items, its summary names";
    EXPECT_EQ(content["item-setup"], "Grill Drinks");
    EXPECT_EQ(content["designer"], "order 1003");
    EXPECT_EQ(entriesBesideTheProgram(), before) << "nothing is written beside the program";
}

namespace {

// A small window holding one control of a kind, with room for its text or
// squeezed, or with and without its label; where it matters, a pattern of
// what the faulty one's message says.
struct SelfCase {
    const char* name;
    std::function<QStringList(QWidget&)> check;
    // Fills a dialog that is not shown yet. The mended window must give no offender at all and the
    // faulty one exactly one, so the two should differ in the fault alone.
    std::function<void(QDialog&, bool faulty)> build;
    // A regular expression searched for in the message; left null, only the count and the name are
    // tested.
    const char* says = nullptr;
};

QWidget* named(QWidget* widget)
{
    // Returns a plain QWidget pointer, so a builder that needs the control's own type afterwards
    // keeps a pointer of its own.
    widget->setObjectName(QStringLiteral("offender"));
    return widget;
}

// The control alone in a window of a fixed width: wide enough, or not.
void alone(QDialog& dialog, QWidget* control, bool faulty)
{
    auto* layout = new QHBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(named(control));
    // A width set by hand overrides the minimum the layout would ask of the window, which is what
    // lets a control be squeezed to 30 px. Without margins the control gets the whole width.
    dialog.setFixedWidth(faulty ? 30 : 400);
}

CButtonST* colourButton()
{
    auto* button = new CButtonST;
    // This text serves two kinds of case: it is the text that gets cut, and it is the text that
    // must not count as a label.
    button->setText(QStringLiteral("Attribute"));
    return button;
}

// A drop list showing its short entry, narrower than its long one, or as
// wide as Qt makes a drop list for all its entries (an editable one takes
// the window's width: Qt sizes it for none of them).
void narrowedList(QDialog& dialog, bool faulty, bool editable)
{
    auto* list = new QComboBox;
    list->setEditable(editable);
    list->addItems({QStringLiteral("Print all orders"), QStringLiteral("Only Print items which have condiments")});
    list->setCurrentIndex(0);
    alone(dialog, list, false);
    // The width equals the long entry's bare text, so the frame and the arrow leave it too little
    // room. The window stays 400 px wide, and only the list is narrow.
    if (faulty)
        list->setFixedWidth(list->fontMetrics().horizontalAdvance(list->itemText(1)));
    else if (!editable)
        list->setFixedWidth(list->sizeHint().width());
}

// A one-row grid of texts, headings hidden, alone in a wide window.
QTableWidget* gridOf(QDialog& dialog, const QStringList& texts)
{
    auto* grid = new QTableWidget(1, int(texts.size()));
    // With both headers hidden, the cells hold the only texts the check can report.
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    for (int column = 0; column < texts.size(); ++column)
        grid->setItem(0, column, new QTableWidgetItem(texts.at(column)));
    alone(dialog, grid, false);
    return grid;
}

// A cell with a button drawn at its right end, over its text or beside it.
class ButtonCell : public QStyledItemDelegate {
public:
    ButtonCell(bool overText, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_overText(overText)
    {
    }
    // The button is as wide as the cell is high. Both rectangles in paint rely on this one
    // measure.
    static int Width(const QStyleOptionViewItem& option) { return option.rect.height(); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Works on a copy, because the button below still needs the full cell. For a cell from x 0
        // to 99 and 30 high, the text beside the button ends at 69 and the button fills 70 to 99;
        // the + 1 is there because QRect::right() is the last pixel inside.
        QStyleOptionViewItem text = option;
        if (!m_overText)
            text.rect.setRight(option.rect.right() - Width(option));
        // The text goes first, so that with m_overText set the button is painted over its end.
        QStyledItemDelegate::paint(painter, text, index);
        QRect button = option.rect;
        button.setLeft(option.rect.right() - Width(option) + 1);
        painter->fillRect(button, Qt::darkGray);
    }

private:
    bool m_overText;
};

// The table may be built before main runs, when no application object exists yet, so widgets are
// created only inside the lambdas.
const SelfCase kSelfCases[] = {
    {"cut label", CutTexts,
     [](QDialog& d, bool faulty) { alone(d, new QLabel(QStringLiteral("Preparation time (Minutes):")), faulty); }},
    {"low label", CutTexts,
     [](QDialog& d, bool faulty) {
         auto* label = new QLabel(QStringLiteral("Wait (Minutes):"));
         alone(d, label, false);
         // Only the height is at fault: the window is wide enough for the text, but 3 px is lower
         // than the font.
         label->setFixedHeight(faulty ? 3 : 40);
     }},
    {"cut check box", CutTexts,
     [](QDialog& d, bool faulty) { alone(d, new QCheckBox(QStringLiteral("Show Order Average time")), faulty); }},
    {"cut radio button", CutTexts,
     [](QDialog& d, bool faulty) { alone(d, new QRadioButton(QStringLiteral("Foreground Color")), faulty); }},
    {"cut button", CutTexts,
     [](QDialog& d, bool faulty) { alone(d, new QPushButton(QStringLiteral("Change Item Setting")), faulty); }},
    {"cut colour button", CutTexts, [](QDialog& d, bool faulty) { alone(d, colourButton(), faulty); }},
    {"cut edit text", CutTexts,
     [](QDialog& d, bool faulty) { alone(d, new QLineEdit(QStringLiteral("Mirvale Tessaro KDS")), faulty); }},
    {"cut heading", CutTexts,
     [](QDialog& d, bool faulty) {
         auto* grid = new QTableWidget(1, 2);
         grid->setHorizontalHeaderLabels({QStringLiteral("Item name"), QStringLiteral("Preparation time")});
         alone(d, grid, false);
         // Only the second column changes. The first heading fits either way, so one offender is
         // expected, named after the grid.
         grid->setColumnWidth(1, faulty ? 40 : 200);
     }},
    {"cut table cell", CutTexts,
     [](QDialog& d, bool faulty) {
         QTableWidget* grid = gridOf(d, {QStringLiteral("Bump Bar Key Assignment")});
         grid->setColumnWidth(0, faulty ? 40 : 300);
     }},
    {"table cell under the button its delegate draws", CutTexts,
     [](QDialog& d, bool faulty) {
         QTableWidget* grid = gridOf(d, {QStringLiteral("burger.bmp")});
         grid->setItemDelegate(new ButtonCell(faulty, grid));
         // The faulty cell has room for its text alone, the button drawn
         // over its end; the mended one for the text beside the button.
         const int text = grid->fontMetrics().horizontalAdvance(QStringLiteral("burger.bmp")) + 16;
         // If the text needs 70 px and the row is 30 high, the faulty column is 86 wide and the
         // button hides about its last 30, the end of the text included. The mended column is 116
         // wide and the text stops before the button.
         grid->setColumnWidth(0, faulty ? text : text + grid->rowHeight(0));
     }},
    {"table cell under a widget over it", CutTexts,
     [](QDialog& d, bool faulty) {
         QTableWidget* grid = gridOf(d, {QStringLiteral("steak.bmp"), QString()});
         // A plain QWidget paints nothing, yet counts as covering the text. The mended grid has
         // the same widget over its empty second cell, so having a cell widget is not a fault in
         // itself.
         grid->setCellWidget(0, faulty ? 0 : 1, new QWidget);
     }},
    {"cut drop-list text", CutTexts,
     [](QDialog& d, bool faulty) {
         auto* list = new QComboBox;
         list->addItem(QStringLiteral("Distribution by category"));
         alone(d, list, faulty);
     }},
    {"drop list narrowed below an entry it does not show", CutTexts,
     [](QDialog& d, bool faulty) { narrowedList(d, faulty, false); }},
    {"editable drop list narrowed below an entry it does not show", CutTexts,
     [](QDialog& d, bool faulty) { narrowedList(d, faulty, true); }},
    {"caption drawn over a drop list", CutTexts,
     [](QDialog& d, bool faulty) {
         // Placed by hand, since a layout would not let two widgets overlap.
         auto* list = new QComboBox(&d);
         named(list);
         list->addItem(QStringLiteral("Print all orders"));
         list->setGeometry(0, 0, list->sizeHint().width(), list->sizeHint().height());
         // Made after the list, so drawn over it.
         auto* caption = new QLabel(QStringLiteral("Orders:"), &d);
         caption->adjustSize();
         caption->move(faulty ? 4 : list->width() + 4, 0);
         // Wide enough for the list, the caption and both gaps, so the window's own edge cuts
         // neither.
         d.setFixedSize(list->width() + caption->width() + 8, list->height());
     }},
    {"edit over the box that holds a label", CutTexts,
     [](QDialog& d, bool faulty) {
         // The edit is a sibling of the box, not of the label, so the overlap is found only by
         // climbing from the label to its holders.
         auto* box = new QWidget(&d);
         auto* label = new QLabel(QStringLiteral("Preparation time (Minutes):"), box);
         named(label);
         label->adjustSize();
         box->setGeometry(0, 0, label->width(), label->height());
         auto* edit = new QLineEdit(&d);
         // For a label 160 px wide, the faulty edit covers x 80 to 139 over the full height, told
         // as 60 of 160 px of its width. The mended one starts at 164.
         edit->setGeometry(faulty ? label->width() / 2 : label->width() + 4, 0, 60, label->height());
         d.setFixedSize(label->width() + 70, label->height());
     },
     R"(: \d+ of \d+ px of its width covered$)"},
    {"panel over the lower rows of a label", CutTexts,
     [](QDialog& d, bool faulty) {
         auto* label = named(new QLabel(QStringLiteral("Preparation time (Minutes):"), &d));
         label->adjustSize();
         // Made after the label, so stacked over it: over its last 5 rows,
         // or just below it.
         auto* panel = new QWidget(&d);
         // For a label 16 px high, the faulty panel lies on rows 11 to 15 and the mended one
         // starts at row 16. It spans the whole width, so only height is reported.
         panel->setGeometry(0, label->height() - (faulty ? 5 : 0), label->width(), 5);
         d.setFixedSize(label->width(), label->height() + 5);
     },
     R"(: 5 of \d+ px of its height covered$)"},
    {"label clipped by its parent", CutTexts,
     [](QDialog& d, bool faulty) {
         auto* layout = new QHBoxLayout(&d);
         auto* box = new QWidget;
         box->setFixedSize(faulty ? 60 : 320, 40);
         // The label is 300 px wide in both windows and has room for its text; only the box around
         // it, 60 or 320 px wide, decides how much is seen.
         named(new QLabel(QStringLiteral("Preparation time (Minutes):"), box))->setGeometry(0, 0, 300, 40);
         layout->addWidget(box);
     }},
    {"cut tree entry", CutTexts,
     [](QDialog& d, bool faulty) {
         auto* tree = new QTreeWidget;
         tree->setHeaderHidden(true);
         tree->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("Bump Bar Key Assignment")}));
         alone(d, tree, faulty);
     }},
    {"spin box of the summary page narrowed to a sliver", CutTexts,
     [](QDialog& d, bool faulty) {
         CLanguageManager::GetInstance().Load(QString());
         auto* page = new CDlgSummarySetting;
         page->InitDialog();
         (new QHBoxLayout(&d))->addWidget(page);
         // Looked up by the page's own object name, so this must come before the faulty case
         // renames it.
         auto* panels = page->findChild<QSpinBox*>(QStringLiteral("8054"));
         // A failed ASSERT returns from this lambda only; the test then goes on to check the
         // dialog.
         ASSERT_NE(panels, nullptr);
         if (faulty)
             named(panels)->setFixedWidth(24);
     }},
    {"spin box with room for its value, not for the top of its range", CutTexts,
     [](QDialog& d, bool faulty) {
         auto* spin = new QSpinBox;
         spin->setRange(0, 99999);
         spin->setValue(5);
         alone(d, spin, false);
         // Measured on a spin box that is never shown: a field made for 0 to 9 has room for the
         // value 5 but not for 99999.
         QSpinBox oneDigit;
         oneDigit.setRange(0, 9);
         spin->setFixedWidth(faulty ? oneDigit.sizeHint().width() : spin->sizeHint().width());
     }},
    {"narrowed date edit", CutTexts,
     [](QDialog& d, bool faulty) { alone(d, new QDateEdit(QDate(2024, 12, 31)), faulty); }},
    {"cut group box title", CutTexts,
     [](QDialog& d, bool faulty) { alone(d, new QGroupBox(QStringLiteral("Summary Window")), faulty); }},
    {"group box title pushed past its edge by its check box", CutTexts,
     [](QDialog& d, bool faulty) {
         auto* box = new QGroupBox(QStringLiteral("Show summary at last 'N' panel"));
         // The width is the same in both windows. The faulty one differs only by the indicator,
         // for which the 4 spare pixels are too few.
         box->setCheckable(faulty);
         alone(d, box, false);
         // Room for the title, not for the indicator before it as well.
         box->setFixedWidth(box->fontMetrics().horizontalAdvance(box->title()) + 4);
     }},
    {"tab widget narrower than its tab", CutTexts,
     [](QDialog& d, bool faulty) {
         auto* tabs = new QTabWidget;
         tabs->addTab(new QWidget, QStringLiteral("Order Property Screen"));
         alone(d, tabs, faulty);
     }},
    {"tab narrowed below its text", CutTexts,
     [](QDialog& d, bool faulty) {
         auto* tabs = new QTabWidget;
         tabs->addTab(new QWidget, QStringLiteral("Order Property Screen"));
         alone(d, tabs, false);
         // The tab widget keeps its full width here, so only the tab itself is too narrow for its
         // text.
         if (faulty)
             tabs->setStyleSheet(QStringLiteral("QTabBar::tab { width: 60px; }"));
     }},
    {"blank caption, not an empty value beside its caption", BlankLabels,
     [](QDialog& d, bool faulty) {
         auto* form = new QFormLayout(&d);
         // A row added without a text has no label, so nothing names the empty one. With a text,
         // Qt makes a label and sets the field as its buddy, which turns the empty label into a
         // value.
         if (faulty)
             form->addRow(named(new QLabel));
         else
             form->addRow(QStringLiteral("Station Number:"), named(new QLabel));
         form->addRow(QStringLiteral("Port:"), new QLineEdit);
     }},
    {"unlabelled edit", UnlabelledControls,
     [](QDialog& d, bool faulty) {
         auto* form = new QFormLayout(&d);
         form->addRow(faulty ? QString() : QStringLiteral("Port:"), named(new QLineEdit));
     }},
    {"colour button named by its own text only", UnlabelledControls,
     [](QDialog& d, bool faulty) {
         auto* form = new QFormLayout(&d);
         if (faulty)
             form->addRow(named(colourButton()));
         else
             form->addRow(QStringLiteral("Screen color:"), named(colourButton()));
     }},
    {"colour button behind an edit, not in a set of colours", UnlabelledControls,
     [](QDialog& d, bool faulty) {
         auto* form = new QFormLayout(&d);
         auto* line = new QHBoxLayout;
         // The row's label names the first control; the button behind it shares that name only
         // when the first is a colour button too. The cast gives both branches one pointer type.
         line->addWidget(faulty ? static_cast<QWidget*>(new QLineEdit) : colourButton());
         line->addWidget(named(colourButton()));
         form->addRow(QStringLiteral("Attribute"), line);
     }},
    {"key button behind its row's list", UnlabelledControls,
     [](QDialog& d, bool faulty) {
         auto* form = new QFormLayout(&d);
         auto* line = new QHBoxLayout;
         line->addWidget(new QComboBox);
         auto* key = named(colourButton());
         if (!faulty) {
             auto* caption = new QLabel(QStringLiteral("Key:"));
             // The row's check box names the list, its first input control. The button comes
             // second, so it needs a buddy label of its own.
             caption->setBuddy(key);
             line->addWidget(caption);
         }
         line->addWidget(key);
         form->addRow(new QCheckBox(QStringLiteral("Finish Order")), line);
     }},
    {"first row of a plain grid taken for a heading", UnlabelledControls,
     [](QDialog& d, bool faulty) {
         auto* grid = new QGridLayout(&d);
         grid->addWidget(new QLabel(QStringLiteral("Screen:")), 0, 0);
         grid->addWidget(new QComboBox, 0, 1);
         // The button needs a label in the cell to its left. Without one, the row above must not
         // pass for column headings.
         if (!faulty)
             grid->addWidget(new QLabel(QStringLiteral("Screen color:")), 1, 0);
         grid->addWidget(named(colourButton()), 1, 1);
     }},
};

} // namespace

TEST_F(ScreenLabelsTest, EachKindOfFaultIsCaughtByNameAndItsMendPasses)
{
    for (const SelfCase& c : kSelfCases) {
        // Puts the case's name into each failure message, as all the cases share these few
        // expectations.
        SCOPED_TRACE(c.name);
        for (const bool faulty : {false, true}) {
            QDialog dialog;
            c.build(dialog, faulty);
            // The checks look only at visible controls, so an unshown dialog would pass whatever
            // its fault. Showing it also makes its layout place the controls.
            dialog.show();
            const QStringList offenders = c.check(dialog);
            if (!faulty) {
                EXPECT_TRUE(offenders.isEmpty()) << report(offenders).toStdString();
                continue;
            }
            EXPECT_EQ(offenders.size(), 1) << report(offenders).toStdString();
            // A loop rather than a look at the first entry, so an empty list fails the count above
            // without being read out of range.
            for (const QString& offender : offenders) {
                // Messages begin with the object name and then the class in brackets, so this pins
                // the blame on the intended control.
                EXPECT_TRUE(offender.startsWith("offender (")) << offender.toStdString();
                if (c.says) {
                    EXPECT_TRUE(offender.contains(QRegularExpression(c.says))) << offender.toStdString();
                }
            }
        }
    }
}
