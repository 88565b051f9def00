/*
 * Binds one user's screen options to controls and moves them to and from the setting object
 * through m_binder, apart from selecting the formats on load. The constructor runs BuildControls
 * before LayoutControls, since the layout looks the controls up by id, and then translates them
 * and fills the lists. Rows of the two format lists are positions, turned into stored format ids
 * by FormatIdAt and back by PositionOfFormat, and the number of rows depends on the device type. A
 * load therefore runs the binder, settles the device type and then selects the formats.
 */
#include "settingslib/DlgScreenSetting.h"

#include "common/LanguageManager.h"
#include "common/VXSetting.h"
#include "platform/GuardedCall.h"
#include "settingslib/FormatPictures.h"
#include "settingslib/ImageListBox.h"
#include "widgets/ButtonST.h"
#include "widgets/DialogLayout.h"
#include "widgets/DialogTranslator.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <array>

namespace {

// List index of Manual in the sort mode choice, which is built as Auto, Manual; reordering those
// entries would break EnableSortChoices.
constexpr int kManualSort = 1;

constexpr int kBottomNumberOption = kOptionBtmPelN;
constexpr int kPosBeepOption = kOptionBpPOS;
constexpr int kSortModeOption = kOptionSortMode;
constexpr int kSortByOption = kOptionSortBy;
constexpr int kSortOrderOption = kOptionSortDesc;
constexpr int kRushFirstOption = kOptionMRushTop;
constexpr LanguageTextId kDefaultMiddleTitleText = 50400;

// First format id of each run of six list positions.
constexpr std::array<int, 6> kFormatRuns = {0, 10, 20, 50, 30, 40};

} // namespace

CDlgScreenSetting::CDlgScreenSetting(QWidget* parent) : CUserSettingDlg(kDialogId, parent), m_binder(*this)
{
    BuildControls();
    LayoutControls();
    CDialogTranslator translator;
    translator.TranslateDialog(this);
    translator.FillComboBox(findChild<QComboBox*>("1208"), 11170, 4);
    translator.FillComboBox(findChild<QComboBox*>("1269"), 11180, 3);
    // All 36 positions are listed until a device type from 0 to 2 cuts the lists to 24.
    FillFormatLists(kFormatCount);
    connect(m_sortMode, &QComboBox::currentIndexChanged, this,
            [this] { GuardedCall("sort mode", [&] { EnableSortChoices(); }); });
}

int CDlgScreenSetting::FormatIdAt(int position)
{
    if (position < 0 || position >= kFormatCount)
        return -1;
    // Position 20 lies in run 20 / 6 = 3, which starts at 50, with offset 20 % 6 = 2, so its id is
    // 52.
    return kFormatRuns[position / 6] + position % 6;
}

int CDlgScreenSetting::PositionOfFormat(int id)
{
    // The ids have gaps, so the table is searched through FormatIdAt: 52 gives position 20, while
    // 7 lies between two runs and gives -1.
    for (int position = 0; position < kFormatCount; ++position)
        if (FormatIdAt(position) == id)
            return position;
    return -1;
}

void CDlgScreenSetting::BuildControls()
{
    CUserValueBinder& b = m_binder;
    b.Check(11130, "Show Panel Number", VxValue::EnSwPnlNum);
    b.Check(11132, "Show Table Line", VxValue::EnSwTbLn);
    b.Attr(11138, "Panel Default Attritbute:", VxValue::AttrDefPnl);
    b.Attr(11133, "", VxValue::AttrTblLn);
    b.Attr(11131, "", VxValue::AttrPnlNum);
    b.Attr(11139, "Default Screen Attribute:", VxValue::AttrDefScr);
    b.Attr(11140, "System Information Attribute :", VxValue::AttrSysInfo);
    BuildTitleControls();
    b.Attr(11141, "User Information Attribute:", VxValue::ScrFtrUrIf);
    b.Attr(11137, "", VxValue::AttrWLst);
    BindFormatLists();
    b.Radios({{11134, "Single"}, {11110, "Double"}, {11111, "Given Char"}}, VxValue::TblLnType);
    b.Choice(1269, {}, VxValue::WListPos);
    b.Character(1141, VxValue::TblLnChar);
    b.Choice(1208, {}, VxValue::ContPos);

    // Kept in the setting object only: the station screen's title switch.
    auto* hide = new QCheckBox(QStringLiteral("Hide Title"));
    hide->setObjectName(QStringLiteral("11129"));
    CDialogTranslator::SetTextId(hide, 11129);
    hide->hide();
    b.Place(hide);
    // The box means hide while the setting stores show, so both directions negate: a stored true
    // leaves the box clear, and a clear box saves true.
    b.Bind([hide](const CVXSetting& s, SettingUserIndex) { hide->setChecked(!s.GetShowTitle()); },
           [hide](CVXSetting& s, SettingUserIndex) { s.SetShowTitle(!hide->isChecked()); });

    // The build card window is not offered; its timeout is kept as stored.
    QLineEdit* timeout = b.Number(1108, VxValue::CrdTmout);
    timeout->hide();
    timeout->setEnabled(false);

    b.CheckOption(11146, "Beep when get POS information", kPosBeepOption);
    b.Check(11135, "Move second Row of fixed panels one line down", VxValue::LnDown);
    b.CheckOption(11136, "Display Panel Number at bottom of fixed panel", kBottomNumberOption);
    m_sortMode = b.ChoiceOption(8140, {"Auto", "Manual"}, kSortModeOption);
    m_sortBy = b.ChoiceOption(8141, {"Waiting time", "Order number", "Items count of order"}, kSortByOption);
    m_sortOrder = b.ChoiceOption(8142, {"Ascending", "Descending"}, kSortOrderOption);
    b.CheckOption(8132, "Move RUSH order to front of the queue", kRushFirstOption);
}

void CDlgScreenSetting::LayoutControls()
{
    const CDialogLayout d(*this);
    using Layout = CDialogLayout;

    // The title edits show the built-in middle title whole.
    const QString builtInTitle = CLanguageManager::GetInstance().FormatOrBuiltIn(kDefaultMiddleTitleText, {});
    for (const int id : {1006, 1010, 1017})
        Layout::WidenFor(d.Find<QLineEdit>(id), builtInTitle);
    QFormLayout* title = Layout::NewForm();
    Layout::Row(title, 11102, "Left", d.Find(1006));
    Layout::Row(title, 11103, "Middle", d.Find(1010));
    Layout::Row(title, 11104, "Right", d.Find(11126));
    // The second radio button takes the caption's place in front of the text edit it belongs to.
    title->addRow(d.Find(11127), d.Find(1017));
    Layout::Row(title, 11105, "Title Attribute:", d.Find(11128));

    QGridLayout* formats = Layout::NewTable({{11107, "Enabled Format"}, {11108, "Default Format"}});
    formats->addWidget(m_enabled, 1, 0);
    formats->addWidget(m_default, 1, 1);

    QFormLayout* panels = Layout::NewForm();
    panels->addRow(d.Find(11130), d.Find(11131));
    panels->addRow(d.Find(11132), d.Find(11133));
    Layout::Row(panels, 11109, "Table Line Type:", Layout::Line({d.Find(11134), d.Find(11110)}));
    panels->addRow(d.Find(11111), d.Find(1141));
    panels->addRow(d.Find(11135));
    panels->addRow(d.Find(11136));

    QFormLayout* colours = Layout::NewForm();
    Layout::Row(colours, 11114, "Panel Default Attritbute:", d.Find(11138));
    Layout::Row(colours, 11115, "Default Screen Attribute:", d.Find(11139));
    Layout::Row(colours, 11117, "System Information Attribute :", d.Find(11140));
    Layout::Row(colours, 11118, "User Information Attribute:", d.Find(11141));

    // The long captions stand above their lists.
    QFormLayout* places = Layout::NewForm();
    places->setRowWrapPolicy(QFormLayout::WrapAllRows);
    Layout::Row(places, 11112, "Fixed Panel Order Continue Information Location:", d.Find(1208));
    Layout::Row(places, 11113, "Waiting Order Information Location:", d.Find(1269));
    Layout::Row(places, 0, "Waiting Order Information Attribute:", d.Find(11137));

    QFormLayout* queue = Layout::NewForm();
    Layout::Row(queue, 0, "Orders sort:", m_sortMode);
    Layout::Row(queue, 0, "Sorted by:", m_sortBy);
    Layout::Row(queue, 0, "Sort order:", m_sortOrder);
    queue->addRow(d.Find(8132));
    queue->addRow(d.Find(11146));

    d.Columns({d.Find(kCopyButtonId)},
              {{Layout::Group(11101, "Screen Title", title), Layout::Group(11106, "Panel Display Mode", formats),
                Layout::Group(0, "Panels", panels)},
               {Layout::Group(0, "Colors", colours), Layout::Group(0, "Information", places),
                Layout::Group(0, "Orders", queue)}});
}

// The title belongs to the station: user A's tab edits and saves it.
void CDlgScreenSetting::BuildTitleControls()
{
    CUserValueBinder& b = m_binder;
    // Values bound from here to the SaveOnlyWhen(nullptr) below are saved for user A alone. A
    // title control bound outside this stretch would be written by user B's tab as well.
    b.SaveOnlyWhen([](SettingUserIndex u) { return u == SettingUserIndex::A; });
    m_titleControls << b.Attr(11128, "Attribute", VxValue::ScrTtlAttr);
    QButtonGroup* right = b.Radios({{11126, "Date && Time"}, {11127, "User Text:"}}, VxValue::ScrTtlRType);
    // A QButtonGroup is no widget and cannot be disabled, so its buttons are collected one by one
    // for LoadFromSetting.
    for (QAbstractButton* radio : right->buttons())
        m_titleControls << radio;
    m_titleControls << b.Text(1006, VxValue::TtlLft) << b.Text(1010, VxValue::TtlMid)
                    << b.Text(1017, VxValue::TtlRight);
    // Lifts the condition; without this the controls bound afterwards would not be saved for user
    // B.
    b.SaveOnlyWhen(nullptr);
}

void CDlgScreenSetting::BindFormatLists()
{
    m_images = LoadFormatPictures();
    m_enabled = new CImageListBox;
    m_enabled->Create(1155, QRect());
    m_enabled->setSelectionMode(QAbstractItemView::MultiSelection);
    m_default = new CImageListBox;
    m_default->Create(1018, QRect());
    m_default->setSelectionMode(QAbstractItemView::SingleSelection);
    for (CImageListBox* list : {m_enabled, m_default}) {
        // Both lists share m_images by address, so it has to be a member and not a local.
        list->SetImageList(&m_images);
        m_binder.Place(list);
    }
    // The load half is empty because the selection has to wait for the device type;
    // LoadFromSetting calls SelectFormats once the lists have their final length.
    m_binder.Bind([](const CVXSetting&, SettingUserIndex) {},
                  [this](CVXSetting& s, SettingUserIndex u) {
                      const QList<QListWidgetItem*> chosen = m_default->selectedItems();
                      // No choice is stored as -1, which PositionOfFormat turns back into no
                      // selection on load.
                      s.SetInt(VxValue::OrderSwFmt, chosen.isEmpty() ? -1 : FormatIdAt(m_default->row(chosen.first())),
                               u);
                      QString enabled;
                      // Each selected row adds its id as two digits, padded with a zero, so that
                      // loading can cut the text every two characters. Rows 0, 7 and 20 give
                      // 001152.
                      for (int row = 0; row < m_enabled->count(); ++row)
                          if (m_enabled->item(row)->isSelected())
                              enabled += QStringLiteral("%1").arg(FormatIdAt(row), 2, 10, QLatin1Char('0'));
                      s.SetText(VxValue::EnSwFmt, enabled, u);
                  });
}

void CDlgScreenSetting::FillFormatLists(int count)
{
    // Row numbers have to equal positions, because saving and selecting convert between rows and
    // ids with FormatIdAt and PositionOfFormat. Clearing also drops the selection, so it has to be
    // restored after a refill.
    for (CImageListBox* list : {m_enabled, m_default}) {
        list->clear();
        for (int position = 0; position < count; ++position)
            list->AddItem(position, FormatIdAt(position));
    }
}

void CDlgScreenSetting::SetDeviceType(int deviceType)
{
    // A type from 0 up that is set before the first load wins, since LoadFromSetting asks the
    // station option only while this value is negative. Outside 0 to 2 the lists keep their
    // present length.
    m_deviceType = deviceType;
    if (deviceType < 0 || deviceType > 2)
        return;
    FillFormatLists(kDeviceFormatCount);
    // The refill dropped the selection, so it is taken from the setting again.
    if (m_setting)
        SelectFormats(*m_setting, m_user);
}

// A piece that names no format selects nothing: selecting every format
// there would enable them all on the next save.
void CDlgScreenSetting::SelectFormats(const CVXSetting& setting, SettingUserIndex user)
{
    m_default->clearSelection();
    const int position = PositionOfFormat(setting.GetInt(VxValue::OrderSwFmt, user));
    // PositionOfFormat covers 36 positions but the list may hold 24: id 30 is position 24, for
    // which item() would return null.
    if (position >= 0 && position < m_default->count()) {
        m_default->item(position)->setSelected(true);
        m_default->scrollToItem(m_default->item(position), QAbstractItemView::PositionAtTop);
    }
    m_enabled->clearSelection();
    const QString enabled = setting.GetText(VxValue::EnSwFmt, user);
    // The text 001152 is cut into 00, 11 and 52, which select rows 0, 7 and 20.
    for (int start = 0; start < enabled.size(); start += 2) {
        bool number = false;
        const int id = enabled.mid(start, 2).toInt(&number);
        const int at = number ? PositionOfFormat(id) : -1;
        if (at >= 0 && at < m_enabled->count())
            m_enabled->item(at)->setSelected(true);
    }
}

void CDlgScreenSetting::EnableSortChoices()
{
    // An index of -1, with nothing chosen, counts as automatic too.
    const bool automatic = m_sortMode->currentIndex() != kManualSort;
    m_sortBy->setEnabled(automatic);
    m_sortOrder->setEnabled(automatic);
}

void CDlgScreenSetting::LoadFromSetting(CVXSetting& setting, SettingUserIndex user)
{
    m_binder.Load(setting, user);
    // This has to come before SelectFormats, because a refill clears the lists and may change
    // their length.
    if (m_deviceType < 0)
        SetDeviceType(setting.GetStationOptionInt(kOptionDevTyp, 0));
    // Needed even though SetDeviceType may already have selected the formats: once the type is
    // known, later loads skip that call.
    SelectFormats(setting, user);
    // Loading the mode that is already shown emits no currentIndexChanged, so the state is set
    // directly.
    EnableSortChoices();
    // The title is the station's: user B's tab only shows it.
    for (QWidget* control : m_titleControls)
        control->setEnabled(m_user == SettingUserIndex::A);
}

void CDlgScreenSetting::SaveToSetting(CVXSetting& setting)
{
    m_binder.Save(setting, m_user);
}
