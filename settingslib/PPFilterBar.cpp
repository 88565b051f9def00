/*
 * Lets the user edit a station's status line and a few options, and shows the categories and items
 * of the filter database in a grid. Values go from m_setting to the controls in OnInitDialog and
 * back in SaveToSetting, while FillFilterView reads the grid's rows straight from the database.
 * The status texts share one edit, so m_texts holds them all and m_shownState tells which of them
 * the edit is showing. The device type decides which items are asked for, and it must be known
 * before the grid is filled.
 */
#include "settingslib/PPFilterBar.h"

#include "common/VXSetting.h"
#include "orderdb/BackupDB.h"
#include "platform/GuardedCall.h"
#include "settingslib/BtnAttributeFunctions.h"
#include "settingslib/NamedControl.h"
#include "settingslib/StationItemFilter.h"
#include "widgets/ButtonST.h"
#include "widgets/DialogTranslator.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {

enum ControlId {
    kTextId = 1107,
    kStateId = 1243,
    kViewId = 8041,
    kAverageTimeId = 8127,
    kHideAllId = 11207,
    kHideTouchId = 11208,
    kAttributeId = 11209,
    kPosColoursId = 11210,
    kLocalColoursId = 11211,
    kBuildCardId = 11212,
    kItemFilterId = 11213,
};

constexpr int kFirstStateText = 11250;
constexpr int kDeviceTypeOption = kOptionDevTyp;
constexpr int kBuildCardOption = kOptionEnRtVd;
constexpr int kTouchButtonsOption = kOptionEnTchScr;
constexpr int kAverageTimeOption = kOptionAvgTmSts;

}

CPPFilterBar::CPPFilterBar(QWidget* parent)
    : CSheetPage(parent)
{
    setObjectName(QString::number(kPageId));
    BuildControls();
}

void CPPFilterBar::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildStatusGroup());
    layout->addWidget(BuildFilterGroup(), 1);
}

QWidget* CPPFilterBar::BuildStatusGroup()
{
    auto* box = TranslatedControl(new QGroupBox(QStringLiteral("Status Bar Information")), 11201);
    auto* grid = new QGridLayout(box);
    m_state = NamedControl(new QComboBox, kStateId);
    m_text = NamedControl(new QLineEdit, kTextId);
    m_attribute = TranslatedControl(new CButtonST, kAttributeId);
    m_attribute->setText(QStringLiteral("Attr"));
    m_attribute->setIcon(QIcon(QStringLiteral(":/zentabo/icon8022.png")));
    m_attribute->setIconSize(QSize(16, 16));
    // Push buttons in a dialog are auto-default, so without this Enter in an edit could press the
    // button.
    m_attribute->setAutoDefault(false);
    m_hideAll = TranslatedControl(new QCheckBox(QStringLiteral("Hide All")), kHideAllId);
    m_hideTouch = TranslatedControl(new QCheckBox(QStringLiteral("Hide Touch Screen Buttons")), kHideTouchId);
    auto* condition = TranslatedControl(new QLabel(QStringLiteral("Condition:")), 11202);
    condition->setBuddy(m_state);
    grid->addWidget(condition, 0, 0);
    grid->addWidget(m_state, 0, 1);
    // The status line's text in the chosen condition.
    auto* textCaption = new QLabel(QStringLiteral("Text:"));
    textCaption->setBuddy(m_text);
    grid->addWidget(textCaption, 1, 0);
    grid->addWidget(m_text, 1, 1);
    // The status line's colours, in every condition.
    auto* colourCaption = new QLabel(QStringLiteral("Color:"));
    colourCaption->setBuddy(m_attribute);
    grid->addWidget(colourCaption, 2, 0);
    grid->addWidget(m_attribute, 2, 1, Qt::AlignLeft);
    grid->addWidget(m_hideAll, 3, 0);
    grid->addWidget(m_hideTouch, 3, 1);

    auto* colours = TranslatedControl(new QGroupBox(QStringLiteral("Item Colors")), 11205);
    auto* column = new QVBoxLayout(colours);
    // The ids given to the radios carry the meaning: 0 is the POS colours and 1 the local ones.
    // LoadFromSetting and SaveToSetting both rely on them.
    m_colourSource = new QButtonGroup(this);
    m_colourSource->addButton(TranslatedControl(new QRadioButton(QStringLiteral("Use colors from POS")), kPosColoursId), 0);
    m_colourSource->addButton(
        TranslatedControl(new QRadioButton(QStringLiteral("Use colors from local KDS")), kLocalColoursId), 1);
    for (QAbstractButton* radio : m_colourSource->buttons())
        column->addWidget(radio);
    grid->addWidget(colours, 0, 3, 4, 1);
    return box;
}

QWidget* CPPFilterBar::BuildFilterGroup()
{
    auto* box = TranslatedControl(new QGroupBox(QStringLiteral("Filters And Build Card")), 11203);
    auto* grid = new QGridLayout(box);
    m_buildCard = TranslatedControl(new QCheckBox(QStringLiteral("Enable build card/training")), kBuildCardId);
    m_averageTime = NamedControl(new QCheckBox(QStringLiteral("Show Order Average time")), kAverageTimeId);
    auto* table = NamedControl(new QTableWidget, kViewId);
    // Done while the page is constructed, so m_view has its table before any call of
    // FillFilterView, even one made before the page is opened.
    m_view.SetGrid(table);
    auto* itemFilter = TranslatedControl(new QPushButton(QStringLiteral("Change Item Setting")), kItemFilterId);
    itemFilter->setAutoDefault(false);
    grid->addWidget(m_buildCard, 0, 0);
    grid->addWidget(m_averageTime, 0, 1);
    grid->addWidget(itemFilter, 0, 2);
    grid->addWidget(table, 1, 0, 1, 3);
    connect(itemFilter, &QPushButton::clicked, this,
            [this] { GuardedCall("item filter of the station", [&] { OnItemFilter(); }); });
    return box;
}

void CPPFilterBar::OnInitDialog()
{
    CDialogTranslator translator;
    translator.TranslateDialog(this);
    // The list needs its entries before LoadFromSetting selects the first one. The handler is
    // connected further down, so filling the list cannot run OnState while the texts are not
    // loaded yet.
    translator.FillComboBox(m_state, kFirstStateText, kStateCount);
    if (m_setting)
        LoadFromSetting();
    // Comes after loading because LoadFromSetting may supply the device type that the item query
    // needs.
    FillFilterView();
    translator.ApplyFont(m_view.GetGrid());
    connect(m_state, &QComboBox::currentIndexChanged, this,
            [this] { GuardedCall("status bar condition", [&] { OnState(); }); });
    connect(m_attribute, &QPushButton::clicked, this, [this] {
        GuardedCall("status bar colours", [&] { CBtnAttributeFunctions::PickButtonAttr(*m_attribute, 0); });
    });
}

// The choice's entries stand for the states in their order, so each text
// goes back to the state it was shown under.
void CPPFilterBar::LoadFromSetting()
{
    const CVXSetting& s = *m_setting;
    for (int state = 0; state < kStateCount; ++state)
        m_texts[state] = s.GetStatusBarText(state);
    m_hideAll->setChecked(s.GetHideStatusBar());
    m_shownState = 0;
    {
        // If OnState ran on this change, it would store the edit's old text as m_texts[0], over
        // the text just loaded. The edit gets its new text only after the block.
        const QSignalBlocker blocker(m_state);
        m_state->setCurrentIndex(0);
    }
    m_text->setText(m_texts[0]);
    // The option says that touch buttons are on, the box says to hide them, so the value is
    // inverted here and again when saving. With the default of false the box is ticked.
    m_hideTouch->setChecked(!s.GetStationOptionBool(kTouchButtonsOption, false));
    m_buildCard->setChecked(s.GetStationOptionInt(kBuildCardOption, 0) != 0);
    // A negative type means that SetDeviceType has given none. A type given earlier wins over the
    // station's stored option.
    if (m_deviceType < 0)
        m_deviceType = s.GetStationOptionInt(kDeviceTypeOption, 0);
    int background = 0;
    int foreground = 0;
    s.GetStatusBarColors(background, foreground);
    CBtnAttributeFunctions::SetButtonColors(*m_attribute, background, foreground);
    m_colourSource->button(s.GetUsePosColors() ? 0 : 1)->setChecked(true);
    m_averageTime->setChecked(s.GetStationOptionBool(kAverageTimeOption, false));
}

// Stores the edit's text under the state shown so far, then shows the text of the chosen one. If
// state 0 is shown and 3 is chosen, the edit goes to m_texts[0], m_shownState becomes 3 and the
// edit gets m_texts[3]. With no choice the index is -1: the edit is emptied, and the range check
// keeps the next call from storing under -1.
void CPPFilterBar::OnState()
{
    if (m_shownState >= 0 && m_shownState < kStateCount)
        m_texts[m_shownState] = m_text->text();
    m_shownState = m_state->currentIndex();
    m_text->setText(m_shownState >= 0 && m_shownState < kStateCount ? m_texts[m_shownState] : QString());
}

// Rebuilds the grid from nothing, each category row followed by the rows of its items for
// m_deviceType. Without a database or any category the grid is set up but gets no rows.
void CPPFilterBar::FillFilterView()
{
    m_view.Clear();
    m_view.Setup();
    if (!m_database)
        return;
    QStringList names;
    QList<int> backs;
    QList<int> fores;
    QStringList primaries;
    QStringList secondaries;
    if (m_database->GetCategoryList(names, &backs, &fores, &primaries, &secondaries, nullptr, nullptr, nullptr) == 0)
        return;
    QList<QColor> backColours;
    QList<QColor> foreColours;
    CBackupDB::ConvertAttrWords(backs, backColours);
    CBackupDB::ConvertAttrWords(fores, foreColours);
    for (int i = 0; i < names.size(); ++i) {
        // The lists run in parallel, index i being one category. value(i) yields a default, such
        // as an invalid QColor, where a list is shorter than names; at(i) would not allow that.
        m_view.AddCategoryRow(names.at(i), backColours.value(i), foreColours.value(i), primaries.value(i),
                              secondaries.value(i));
        // Fresh lists for each pass, so no item of one category can carry over into the next.
        QStringList items;
        QStringList primary;
        QStringList secondary;
        QStringList cards;
        QList<int> times;
        QStringList screens;
        m_database->GetCategoryItems(names.at(i), m_deviceType, items, &primary, &secondary, &cards, &times,
                                     &screens);
        m_view.AddItemRows(items, primary, secondary, cards, times, screens);
    }
}

// The sheet hears of the visit even when nothing changed: the summary tabs
// read the translation switch the dialog may have turned.
void CPPFilterBar::OnItemFilter()
{
    if (RunStationItemFilter(m_database, m_deviceType, m_setting))
        FillFilterView();
    Q_EMIT filterEdited();
}

// Does nothing without a setting or while HasWindow is false. Until OnInitDialog has loaded the
// controls, saving them would replace the station's values with the controls' initial ones.
void CPPFilterBar::SaveToSetting()
{
    if (!m_setting || !HasWindow())
        return;
    // The text being edited is not in m_texts until the state changes. Calling the handler with
    // the state unchanged stores it there and shows the same text again.
    OnState();
    CVXSetting& s = *m_setting;
    for (int state = 0; state < kStateCount; ++state)
        s.SetStatusBarText(state, m_texts[state]);
    s.SetStatusBarColors(CBtnAttributeFunctions::GetButtonBackIndex(*m_attribute),
                         CBtnAttributeFunctions::GetButtonForeIndex(*m_attribute));
    s.SetHideStatusBar(m_hideAll->isChecked());
    // With no radio checked the id is -1, which is saved as local colours.
    s.SetUsePosColors(m_colourSource->checkedId() == 0);
    s.SetStationOptionBool(kTouchButtonsOption, !m_hideTouch->isChecked());
    s.SetStationOptionInt(kBuildCardOption, m_buildCard->isChecked() ? 1 : 0);
    s.SetStationOptionBool(kAverageTimeOption, m_averageTime->isChecked());
}
