/*
 * Edits one user's summary panel settings, with the values bound to controls through m_binder so
 * that load and save are single calls. BuildControls has to run first, because LayoutControls and
 * the list filling after it look the controls up by id. Two values get bindings of their own: the
 * column count, stored as a number but shown as a list entry, and the panel count, which may lie
 * outside the spin box range. ApplySummaryTranslation stands apart from this cycle and changes the
 * contents choice on screen.
 */
#include "settingslib/DlgSummarySetting.h"

#include "common/VXSetting.h"
#include "widgets/DialogLayout.h"
#include "widgets/DialogTranslator.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace {

constexpr int kSummaryTranslationOption = kOptionEnSmTs;
constexpr int kJustItem = 0;

} // namespace

CDlgSummarySetting::CDlgSummarySetting(QWidget* parent) : CUserSettingDlg(kDialogId, parent), m_binder(*this)
{
    BuildControls();
    LayoutControls();
    CDialogTranslator translator;
    translator.TranslateDialog(this);
    // BuildControls made these three lists empty; their entries come from here.
    translator.FillComboBox(findChild<QComboBox*>("1298"), 21840, 2);
    translator.FillComboBox(findChild<QComboBox*>("1297"), 21850, 2);
    translator.FillComboBox(findChild<QComboBox*>("1296"), 21860, 2);
}

int CDlgSummarySetting::ColumnIndexOf(int columns)
{
    // Counts 2, 4, 6 and 8 land on entries 1 to 4. A count of 10 gives 5, past the end of the
    // list, so the caller has to check the result.
    return columns == 1 ? 0 : columns / 2;
}

int CDlgSummarySetting::ColumnsAt(int index)
{
    // Entry 0 stands outside the doubling rule, as 2 * 0 would give no columns; entry 3 gives 6.
    return index == 0 ? 1 : 2 * index;
}

void CDlgSummarySetting::BuildControls()
{
    CUserValueBinder& b = m_binder;
    b.Choice(1297, {}, VxValue::SumType);
    b.Choice(1298, {}, VxValue::SumWin);
    m_contents = b.Choice(1296, {}, VxValue::SumItmC);
    b.Choice(8088, {"Name", "Quantity"}, VxValue::SmSrtBy);
    b.Choice(8089, {"Descend", "Ascend"}, VxValue::SmSrtIn);
    b.Attr(11142, "Window Attribute:", VxValue::SumWAttr);
    b.Attr(11143, "Text Attribute:", VxValue::SumTAttr);
    b.Radios({{11144, "Single Lines"}, {11124, "Double Lines"}, {11125, "Given Char"}}, VxValue::SumLnTy);

    auto* columns = new QComboBox;
    columns->setObjectName(QStringLiteral("1171"));
    // These entries have to match ColumnIndexOf and ColumnsAt, which calculate the counts instead
    // of reading the texts.
    columns->addItems({"1", "2", "4", "6", "8"});
    b.Place(columns);
    b.Bind([columns](const CVXSetting& s, SettingUserIndex u) {
               // Keeps currentIndexChanged from going out while a stored value is being shown.
               const QSignalBlocker blocker(columns);
               const int index = ColumnIndexOf(s.GetInt(VxValue::SumCols, u));
               // A count beyond the list leaves nothing selected; the save then skips the value,
               // so the stored count survives.
               columns->setCurrentIndex(index < columns->count() ? index : -1);
           },
           [columns](CVXSetting& s, SettingUserIndex u) {
               if (columns->currentIndex() >= 0)
                   s.SetInt(VxValue::SumCols, ColumnsAt(columns->currentIndex()), u);
           });

    b.Character(1107, VxValue::SumBrChr);
    b.Check(11145, "Show summary at last 'N' panel", VxValue::PSumSW);

    // One spin box shows and changes the count; it takes nothing but a
    // number in its range.
    m_panelCount = new QSpinBox;
    m_panelCount->setObjectName(QStringLiteral("8054"));
    m_panelCount->setRange(0, kMaxSummaryPanels);
    b.Place(m_panelCount);
    // A stored count the spin box cannot show is kept until it is changed.
    b.Bind(
        [this](const CVXSetting& s, SettingUserIndex u) {
            m_loadedPanelCount = s.GetInt(VxValue::PSumCt, u);
            const QSignalBlocker blocker(m_panelCount);
            m_panelCount->setValue(m_loadedPanelCount);
        },
        [this](CVXSetting& s, SettingUserIndex u) {
            const int shown = m_panelCount->value();
            // The spin box clamps what it is given, so an untouched box shows the clamped count. A
            // stored -1 shows as 0, and while 0 stands there -1 is written back; another number is
            // written as shown.
            const bool untouched = shown == std::clamp(m_loadedPanelCount, 0, kMaxSummaryPanels);
            s.SetInt(VxValue::PSumCt, untouched ? m_loadedPanelCount : shown, u);
        });
}

void CDlgSummarySetting::LayoutControls()
{
    const CDialogLayout d(*this);
    using Layout = CDialogLayout;

    QFormLayout* window = Layout::NewForm();
    Layout::Row(window, 10925, "Summary Panel Showing Mode:", d.Find(1298));
    Layout::Row(window, 10926, "Summary Method:", d.Find(1297));
    Layout::Row(window, 10927, "Summary Contents:", d.Find(1296));
    Layout::Row(window, 0, "Summary items sorted by", d.Find(8088));
    Layout::Row(window, 0, "Summary items sorted in:", d.Find(8089));
    Layout::Row(window, 11122, "Showing Cols:", d.Find(1171));
    Layout::Row(window, 11120, "Window Attribute:", d.Find(11142));
    Layout::Row(window, 11121, "Text Attribute:", d.Find(11143));

    QFormLayout* border = Layout::NewForm();
    border->addRow(d.Find(11144));
    border->addRow(d.Find(11124));
    border->addRow(d.Find(11125), d.Find(1107));

    QFormLayout* panels = Layout::NewForm();
    panels->addRow(d.Find(11145), m_panelCount);

    d.Columns({d.Find(kCopyButtonId)},
              {{Layout::Group(11119, "Summary Window", window), Layout::Group(11123, "Border Type:", border),
                Layout::Group(0, "Order Panels", panels)}});
}

void CDlgSummarySetting::ApplySummaryTranslation()
{
    // With the station option on, the contents choice moves to its first entry; with it off, or
    // before there is a setting, the choice stays. Just the control changes here, and the value is
    // stored at the next save.
    if (m_setting && m_setting->GetStationOptionBool(kSummaryTranslationOption, false))
        m_contents->setCurrentIndex(kJustItem);
}

void CDlgSummarySetting::LoadFromSetting(CVXSetting& setting, SettingUserIndex user)
{
    m_binder.Load(setting, user);
}

void CDlgSummarySetting::SaveToSetting(CVXSetting& setting)
{
    m_binder.Save(setting, m_user);
}
