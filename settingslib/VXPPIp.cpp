/*
 * Edits one station's address, split screen, beep, code page and panel resolution settings. The
 * constructor builds the controls; OnInitDialog then translates them, loads the setting into
 * members, shows those and connects the handlers last. Two screens and 24 formats share one set of
 * controls, so m_screens and m_formats hold the working values while the controls show one entry
 * of each. Handlers move values between the controls and these arrays, and the setting itself is
 * written in SaveToSetting alone. Values a list cannot show stay in their members and are saved
 * unchanged.
 */
#include "settingslib/VXPPIp.h"

#include "common/Prompts.h"
#include "common/TextHelpers.h"
#include "common/TextIds.h"
#include "common/VXSetting.h"
#include "platform/GuardedCall.h"
#include "settingslib/BtnAttributeFunctions.h"
#include "settingslib/FormatPictures.h"
#include "settingslib/ImageListBox.h"
#include "settingslib/VX256ColorPickerDlg.h"
#include "widgets/ButtonST.h"
#include "widgets/DialogTranslator.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <tuple>

namespace {

enum ControlId {
    kPortId = 1057,
    kFunctionId = 1058,
    kScreenId = 1060,
    kNameId = 1061,
    kResolutionId = 1274,
    kPicturesId = 1275,
    kBeepId = 1324,
    kSplitMethodId = 1328,
    kCodePageId = 8002,
    kAddressId = 8004,
    kDeviceTypeId = 8007,
    kShareLabelId = 11307,
    kSingleId = 11316,
    kSplitId = 11317,
    kAttributeId = 11321,
};
// The share radios in the order of the values they stand for.
constexpr std::array<int, 5> kShareIds = {1062, 1012, 1014, 1013, 1015};
// EnableSplitControls finds these controls by object name, so each id must be one that named()
// gave to a widget of the page.
constexpr std::array<int, 9> kSplitControlIds = {kScreenId, kNameId, kAttributeId, 1062, 1012, 1013, 1014, 1015,
                                                 kSplitMethodId};

constexpr int kFunctionText = 11350;
constexpr int kNumberWarningText = kTextNumberWarning;
constexpr int kWarningCaptionText = kTextWarningCaption;

constexpr int kBeepPitchOption = kOptionBpPtch;
constexpr int kCodePageOption = kOptionCDPG;
constexpr int kDeviceTypeOption = kOptionDevTyp;
constexpr int kVx7100 = 0;
constexpr int kKitchenNode = 1;
constexpr int kVx4200 = 2;
// The two largest resolutions need a VX4200; the others fall back to 80x25.
constexpr int kLargestSmallResolution = 3;
constexpr int kFallbackResolution = 2;

// The 26 entries run from 2000 to 2000 + 25 * 40 = 3000.
constexpr int kFirstPitch = 2000;
constexpr int kPitchStep = 40;
constexpr int kPitchCount = 26;

// A format's resolution is stored as a position in this list, so reordering the entries would
// change the meaning of saved settings. The larger sizes must stay at the end, because
// FillResolutions offers the first few entries to the smaller devices.
const QStringList kResolutions = {"40x25", "64x25", "80x25", "106x31", "129x41", "169x51"};

// The object name is the id in decimal, which is what findChild looks for in EnableSplitControls.
template <typename Widget>
Widget* named(Widget* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

// Created without a parent, like the other controls made by these helpers; the layout that
// receives the widget gives it its parent and so its owner. Plain text format keeps Qt from
// reading a text as markup.
QLabel* label(int id, const QString& text)
{
    auto* l = named(new QLabel(text), id);
    l->setTextFormat(Qt::PlainText);
    CDialogTranslator::SetTextId(l, id);
    return l;
}

QGroupBox* group(int id, const QString& text)
{
    auto* g = named(new QGroupBox(text), id);
    CDialogTranslator::SetTextId(g, id);
    return g;
}

// A labelled control on one row of a grid.
void addRow(QGridLayout* grid, int row, QLabel* caption, QWidget* control)
{
    caption->setBuddy(control);
    grid->addWidget(caption, row, 0);
    grid->addWidget(control, row, 1);
}

QComboBox* choice(int id, const QStringList& entries)
{
    auto* c = named(new QComboBox, id);
    c->addItems(entries);
    return c;
}

// A shown choice, or what was loaded when the list shows none: a stored
// value the list cannot show is kept, not lost.
int chosen(const QComboBox* list, int loaded)
{
    return list->currentIndex() >= 0 ? list->currentIndex() : loaded;
}

// An index outside the list clears the choice: 5 in a list of 4 entries becomes -1, and chosen()
// then falls back to the loaded value. Signals are blocked so that showing a value does not run
// the handler meant for the user's choice.
void select(QComboBox* list, int index)
{
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

void check(QButtonGroup* radios, int id)
{
    if (QAbstractButton* button = radios->button(id)) {
        button->setChecked(true);
        return;
    }
    // Nothing checked for a value outside the group.
    radios->setExclusive(false);
    for (QAbstractButton* button : radios->buttons())
        button->setChecked(false);
    radios->setExclusive(true);
}

}

CVXPPIp::CVXPPIp(QWidget* parent)
    : CSheetPage(parent)
{
    setObjectName(QString::number(kPageId));
    BuildControls();
}

// Shares are positions in the radio list 1/2, 1/3, 2/3, 1/4, 3/4, and the two screens add up to a
// whole: 1 (1/3) gives 2 (2/3), 3 (1/4) gives 4 (3/4). 0 is its own complement, and a value
// outside the list, such as -1, also gives 0.
int CVXPPIp::ComplementShare(int share)
{
    switch (share) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 4;
    case 4: return 3;
    default: return 0;
    }
}

void CVXPPIp::BuildControls()
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(BuildAddressGroup(), 0, 0);
    layout->addWidget(BuildSplitGroup(), 0, 1);
    layout->addWidget(BuildOthersGroup(), 1, 0);
    layout->addWidget(BuildPanelGroup(), 1, 1);
}

QWidget* CVXPPIp::BuildAddressGroup()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    m_address = named(new QLineEdit, kAddressId);
    m_port = named(new QLineEdit, kPortId);
    // Losing the focus is watched through eventFilter, which runs the number check.
    m_port->installEventFilter(this);
    m_deviceType = choice(kDeviceTypeId, {"VX7100", "Kitchen_tNode", "VX4200"});
    addRow(grid, 0, label(11301, "IP Address / Name:"), m_address);
    addRow(grid, 1, label(11302, "Port:"), m_port);
    addRow(grid, 2, label(11303, "Device Type:"), m_deviceType);

    QGroupBox* modeBox = group(11304, "Screen Mode");
    auto* modeLayout = new QVBoxLayout(modeBox);
    m_mode = new QButtonGroup(this);
    for (const auto& [id, text, value] : {std::tuple{kSingleId, "Single Screen", 0}, {kSplitId, "Split Screen", 1}}) {
        auto* radio = named(new QRadioButton(text), id);
        CDialogTranslator::SetTextId(radio, id);
        // The button id is the user mode itself, so checkedId() can be stored and compared with
        // m_userMode directly.
        m_mode->addButton(radio, value);
        modeLayout->addWidget(radio);
    }
    grid->addWidget(modeBox, 3, 0, 1, 2);

    QGroupBox* functionBox = group(11305, "Station Function");
    auto* functionLayout = new QVBoxLayout(functionBox);
    // Left empty here; OnInitDialog has the translator fill it.
    m_function = named(new QComboBox, kFunctionId);
    functionLayout->addWidget(m_function);
    grid->addWidget(functionBox, 4, 0, 1, 2);
    return box;
}

QWidget* CVXPPIp::BuildSplitGroup()
{
    QGroupBox* box = group(11318, "Split Screen Mode Setting");
    auto* grid = new QGridLayout(box);
    m_screen = choice(kScreenId, {"Screen 1", "Screen 2"});
    m_name = named(new QLineEdit, kNameId);
    m_attribute = named(new CButtonST, kAttributeId);
    m_attribute->setText(QStringLiteral("Attribute"));
    m_attribute->setIcon(QIcon(QStringLiteral(":/zentabo/icon8022.png")));
    m_attribute->setIconSize(QSize(16, 16));
    // Without this Qt makes a push button in a dialog auto-default, and Enter could open the
    // colour picker.
    m_attribute->setAutoDefault(false);
    CDialogTranslator::SetTextId(m_attribute, kAttributeId);
    addRow(grid, 0, label(11319, "Screen:"), m_screen);
    addRow(grid, 1, label(11320, "Display Name:"), m_name);
    // The colour the shown screen's display name is drawn in.
    auto* colourCaption = new QLabel(QStringLiteral("Display Name Color:"));
    colourCaption->setTextFormat(Qt::PlainText);
    addRow(grid, 2, colourCaption, m_attribute);

    m_shareLabel = label(kShareLabelId, "Screen Size:");
    grid->addWidget(m_shareLabel, 3, 0);
    m_share = new QButtonGroup(this);
    const QStringList shares = {"1/2", "1/3", "2/3", "1/4", "3/4"};
    auto* shareRow = new QHBoxLayout;
    // The position is the stored share value and picks both text and id: value 2 is "2/3" with id
    // 1014. The ids are not in ascending order, so texts and kShareIds must be changed together.
    for (int value = 0; value < int(kShareIds.size()); ++value) {
        auto* radio = named(new QRadioButton(shares.at(value)), kShareIds[value]);
        m_share->addButton(radio, value);
        shareRow->addWidget(radio);
    }
    grid->addLayout(shareRow, 3, 1);
    m_splitMethod = choice(kSplitMethodId, {"Top Bottom", "Left Right"});
    addRow(grid, 4, label(11306, "Split Screen Method:"), m_splitMethod);
    return box;
}

QWidget* CVXPPIp::BuildOthersGroup()
{
    QGroupBox* box = group(11309, "Others");
    auto* grid = new QGridLayout(box);
    // The setting keeps the position in this list and not the pitch: a stored 5 shows 2000 + 5 *
    // 40 = 2200.
    QStringList pitches;
    for (int i = 0; i < kPitchCount; ++i)
        pitches << QString::number(kFirstPitch + i * kPitchStep);
    m_beepPitch = choice(kBeepId, pitches);
    m_codePage = choice(kCodePageId, {"TCP437", "TCP850", "TCP852", "TCP857", "Unicode"});
    addRow(grid, 0, label(11310, "Beep Pitch:"), m_beepPitch);
    addRow(grid, 1, label(11311, "Code Page:"), m_codePage);
    return box;
}

QWidget* CVXPPIp::BuildPanelGroup()
{
    QGroupBox* box = group(11313, "Panel Display mode");
    auto* grid = new QGridLayout(box);
    m_pictures = new CImageListBox;
    m_pictures->Create(kPicturesId, QRect());
    m_resolution = named(new QComboBox, kResolutionId);
    grid->addWidget(m_pictures, 0, 0, 1, 2);
    addRow(grid, 1, label(11315, "Panel display resolution"), m_resolution);
    return box;
}

// Station number -1 marks the Default settings. Without a setting the answer is false, so the
// address field stays enabled.
bool CVXPPIp::IsDefault() const
{
    return m_setting && m_setting->GetStationNumber() == -1;
}

// The function list must be filled before LoadFromSetting, since select() shows nothing for an
// index beyond the list's count. The handlers are connected last so that the first load does not
// run them.
void CVXPPIp::OnInitDialog()
{
    CDialogTranslator translator;
    translator.TranslateDialog(this);
    translator.FillComboBox(m_function, kFunctionText, 2);
    m_address->setEnabled(!IsDefault());
    EnableSplitControls(m_setting && m_setting->GetUserMode() == 1);
    if (m_setting)
        LoadFromSetting();
    ConnectHandlers();
}

void CVXPPIp::ConnectHandlers()
{
    // The returned lambda takes no arguments, so Qt drops the index or id a signal carries and
    // each handler reads its control instead. Every handler runs inside GuardedCall under the
    // given name.
    auto guarded = [this](const char* where, void (CVXPPIp::*handler)()) {
        return [this, where, handler] { GuardedCall(where, [&] { (this->*handler)(); }); };
    };
    // idClicked reports user clicks only, so check() can set the mode without running
    // OnScreenMode.
    connect(m_mode, &QButtonGroup::idClicked, this, guarded("screen mode", &CVXPPIp::OnScreenMode));
    connect(m_screen, &QComboBox::currentIndexChanged, this, guarded("shown screen", &CVXPPIp::OnShownScreen));
    connect(m_attribute, &QPushButton::clicked, this, guarded("screen attribute", &CVXPPIp::OnAttribute));
    connect(m_deviceType, &QComboBox::currentIndexChanged, this, guarded("device type", &CVXPPIp::OnDeviceType));
    connect(m_pictures, &QListWidget::currentRowChanged, this, guarded("display format", &CVXPPIp::OnFormatSelected));
    connect(m_resolution, &QComboBox::currentIndexChanged, this,
            guarded("display resolution", &CVXPPIp::OnResolutionChosen));
}

// Needs a non-null m_setting; OnInitDialog checks that before the call. The members are filled
// first and the controls are set from them in ShowValues.
void CVXPPIp::LoadFromSetting()
{
    const CVXSetting& s = *m_setting;
    m_port->setText(s.GetStationPort());
    m_functionValue = s.GetStationFunction();
    m_userMode = s.GetUserMode();
    for (SettingUserIndex user : kSettingUsers) {
        Screen& screen = m_screens[SlotOf(user)];
        screen.attr = s.GetScreenNameAttr(user);
        screen.name = s.GetScreenName(user);
        screen.share = s.GetScreenSize(user);
    }
    m_address->setText(s.GetStationIp());
    m_shown = 0;
    m_beep = s.GetStationOptionInt(kBeepPitchOption, 0);

    LoadPictures();
    // Row i of the picture list, m_formats[i] and DvmBuiltIns()[i] are the same format, so all
    // three must keep the same order.
    for (int i = 0; i < kFormatCount; ++i) {
        m_formats[i].id = DvmBuiltIns()[i].id;
        m_formats[i].resolution = s.GetDvmValue(m_formats[i].id);
    }
    m_split = s.GetSplitScreenMethod();
    m_codePageValue = s.GetStationOptionInt(kCodePageOption, 0);
    m_deviceTypeValue = s.GetStationOptionInt(kDeviceTypeOption, 0);
    // Has to follow the format loop, because it may lower the resolutions just read and fills the
    // resolution list from them.
    ApplyDeviceType(m_deviceTypeValue);
    ShowValues();
}

// The list shows the first 24 of the 36 format pictures.
void CVXPPIp::LoadPictures()
{
    m_images = LoadFormatPictures();
    m_pictures->clear();
    m_pictures->SetImageList(&m_images);
    for (int i = 0; i < kFormatCount; ++i)
        m_pictures->AddItem(i, 0);
}

void CVXPPIp::ShowValues()
{
    select(m_function, m_functionValue);
    check(m_mode, m_userMode);
    select(m_screen, m_shown);
    // Called directly, since select() blocks the signal that would otherwise lead to
    // OnShownScreen.
    ShowScreen(m_shown);
    select(m_splitMethod, m_split);
    select(m_beepPitch, m_beep);
    select(m_codePage, m_codePageValue);
    select(m_deviceType, m_deviceTypeValue);
}

// The index must be 0 or 1. The share radios are visible for the first screen only, as
// SaveToSetting derives the second screen's share from it.
void CVXPPIp::ShowScreen(int screen)
{
    const Screen& shown = m_screens[screen];
    m_name->setText(shown.name);
    CBtnAttributeFunctions::SetButtonAttr(*m_attribute, shown.attr);
    check(m_share, shown.share);
    const bool shareVisible = screen == 0;
    m_shareLabel->setVisible(shareVisible);
    for (QAbstractButton* radio : m_share->buttons())
        radio->setVisible(shareVisible);
}

// Copies the controls into the entry m_shown names, so it has to run before m_shown changes. With
// no share radio checked the stored share stays, which keeps a loaded value that has no radio.
void CVXPPIp::TakeShownScreen()
{
    Screen& shown = m_screens[m_shown];
    shown.name = m_name->text();
    shown.attr = CBtnAttributeFunctions::GetButtonAttr(*m_attribute);
    if (m_share->checkedId() >= 0)
        shown.share = m_share->checkedId();
}

void CVXPPIp::EnableSplitControls(bool enable)
{
    for (int id : kSplitControlIds)
        if (auto* control = findChild<QWidget*>(QString::number(id)))
            control->setEnabled(enable);
}

// For the two smaller devices a format at 5 (169x51) drops to 2 (80x25) and the list ends at
// 106x31. The old value is not remembered, so going back to a VX4200 offers all six sizes but
// leaves that format at 80x25. An unknown device type changes neither the formats nor the list.
void CVXPPIp::ApplyDeviceType(int deviceType)
{
    if (deviceType == kVx7100 || deviceType == kKitchenNode) {
        for (Format& format : m_formats)
            if (format.resolution > kLargestSmallResolution)
                format.resolution = kFallbackResolution;
        FillResolutions(kLargestSmallResolution + 1);
    } else if (deviceType == kVx4200) {
        FillResolutions(int(kResolutions.size()));
    } else {
        return;
    }
    m_pictures->setEnabled(true);
    m_resolution->setEnabled(true);
}

// Refilling moves the combo box's current index, to 0 once the first entry arrives. Unblocked,
// that would reach OnResolutionChosen and overwrite the selected format's resolution. The last
// step shows that format's value again, or no choice when no picture is selected.
void CVXPPIp::FillResolutions(int count)
{
    const QSignalBlocker blocker(m_resolution);
    m_resolution->clear();
    m_resolution->addItems(kResolutions.mid(0, count));
    const int format = m_pictures->currentRow();
    select(m_resolution, format >= 0 ? m_formats[format].resolution : -1);
}

void CVXPPIp::OnScreenMode()
{
    const int mode = m_mode->checkedId();
    // A click on the radio that is already checked also arrives here and must not announce a
    // change.
    if (mode == m_userMode)
        return;
    m_userMode = mode;
    // The Default settings have no users of their own to show tabs for.
    if (!IsDefault())
        Q_EMIT screenModeChanged(mode);
    EnableSplitControls(mode == 1);
}

// The order matters: the edits are stored under the old m_shown, then the index moves, then the
// new screen's values replace them in the controls. Swapped, one screen's name and colours would
// land in the other.
void CVXPPIp::OnShownScreen()
{
    const int next = m_screen->currentIndex();
    if (next < 0 || next == m_shown)
        return;
    TakeShownScreen();
    m_shown = next;
    ShowScreen(m_shown);
}

// The picker starts from palette index 0 for both colours, not from the
// button's colours.
void CVXPPIp::OnAttribute()
{
    CVX256ColorPickerDlg picker;
    picker.SetAttribute(0);
    picker.SetMode(CVX256ColorPickerDlg::BothColors);
    // The colours go to the button alone; TakeShownScreen moves them into m_screens when the
    // screen changes or the page is saved. Cancelling leaves the button as it was.
    if (picker.exec() == QDialog::Accepted)
        CBtnAttributeFunctions::SetButtonAttr(*m_attribute, picker.GetAttribute());
}

void CVXPPIp::OnDeviceType()
{
    const int deviceType = m_deviceType->currentIndex();
    if (deviceType < 0)
        return;
    m_deviceTypeValue = deviceType;
    // Sent before ApplyDeviceType, so a directly connected slot that calls GetFormatResolution
    // still gets the resolutions from before the change.
    Q_EMIT deviceTypeChanged(deviceType);
    ApplyDeviceType(deviceType);
}

// select() blocks signals, so showing a format's resolution does not write it back through
// OnResolutionChosen. A resolution missing from the list shows as no choice and stays stored.
void CVXPPIp::OnFormatSelected()
{
    const int format = m_pictures->currentRow();
    if (format >= 0 && format < kFormatCount)
        select(m_resolution, m_formats[format].resolution);
}

// The choice belongs to the selected picture; with none selected it is dropped. It stays in
// m_formats until SaveToSetting.
void CVXPPIp::OnResolutionChosen()
{
    const int format = m_pictures->currentRow();
    const int resolution = m_resolution->currentIndex();
    if (format >= 0 && format < kFormatCount && resolution >= 0)
        m_formats[format].resolution = resolution;
}

// The event is only observed: it goes on to the base class in every case, so the field handles its
// focus loss as usual.
bool CVXPPIp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_port && event->type() == QEvent::FocusOut && HasWindow())
        GuardedCall("port check", [&] { OnPortLeft(); });
    return CSheetPage::eventFilter(watched, event);
}

// The text stays as typed; the operator is only told.
void CVXPPIp::OnPortLeft()
{
    // 1 is the one result that passes; any other brings up the warning.
    if (CheckNumberText(m_port->text()) == 1)
        return;
    const CLanguageManager& texts = CLanguageManager::GetInstance();
    IPrompts::current().Ask(texts.GetText(kNumberWarningText), texts.GetText(kWarningCaptionText),
                            IPrompts::Buttons::Ok, IPrompts::Icon::Warning);
}

void CVXPPIp::SaveToSetting()
{
    if (!m_setting)
        return;
    // The visible edits must be in m_screens before the second share is worked out. Share 1 (1/3)
    // on the first screen gives the second 2 (2/3), whatever it held before.
    TakeShownScreen();
    m_screens[1].share = ComplementShare(m_screens[0].share);
    // No mode radio is checked when the loaded mode is neither 0 nor 1, and that loaded value is
    // then written back.
    if (m_mode->checkedId() >= 0)
        m_userMode = m_mode->checkedId();

    CVXSetting& s = *m_setting;
    s.SetStationPort(m_port->text());
    s.SetStationIp(m_address->text());
    s.SetStationFunction(chosen(m_function, m_functionValue));
    s.SetUserMode(m_userMode);
    s.SetScreenNameAttr(SettingUserIndex::A, m_screens[0].attr);
    s.SetScreenNameAttr(SettingUserIndex::B, m_screens[1].attr);
    s.SetScreenName(SettingUserIndex::A, m_screens[0].name);
    s.SetScreenName(SettingUserIndex::B, m_screens[1].name);
    s.SetScreenSize(SettingUserIndex::A, m_screens[0].share);
    s.SetScreenSize(SettingUserIndex::B, m_screens[1].share);
    s.SetStationOptionInt(kBeepPitchOption, chosen(m_beepPitch, m_beep));
    // All 24 formats are written, including those the user did not select, with the resolution
    // loaded or the one ApplyDeviceType lowered it to.
    for (const Format& format : m_formats)
        s.SetDvmValue(format.id, format.resolution);
    s.SetSplitScreenMethod(chosen(m_splitMethod, m_split));
    s.SetStationOptionInt(kCodePageOption, chosen(m_codePage, m_codePageValue));
    s.SetStationOptionInt(kDeviceTypeOption, chosen(m_deviceType, m_deviceTypeValue));
}
