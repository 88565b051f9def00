/*
 * Builds the order settings page, ties its controls to one user's settings and keeps the caption
 * line lists and colours consistent with each other. Controls are made through m_binder, which
 * later loads and saves them, and the layout then finds them again by numeric id. The caption mode
 * decides which entries the line lists hold, so a change of mode refills them and every conversion
 * between list index and stored line depends on m_captionMode. Two colour buttons take their
 * background from the normal or footer attribute, depending on the line chosen for their field,
 * and are repainted whenever that could change.
 */
#include "settingslib/DlgOrderSetting.h"

#include "common/GlobalFunction.h"
#include "common/LanguageManager.h"
#include "common/Prompts.h"
#include "common/TextHelpers.h"
#include "common/VXSetting.h"
#include "platform/GuardedCall.h"
#include "settingslib/BtnAttributeFunctions.h"
#include "settingslib/VX256ColorPickerDlg.h"
#include "widgets/ButtonST.h"
#include "widgets/DialogLayout.h"
#include "widgets/DialogTranslator.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

constexpr int kFirstLineText = 21800;
constexpr int kFooterLineText = 21802;
constexpr int kFirstPositionText = 21810;
constexpr int kPositionCount = 3;
// The footer is stored as 2 in both caption modes, although its place in the list differs.
constexpr int kStoredFooter = 2;

constexpr int kBackupDeletedOption = kOptionBckupDelOrd;
constexpr int kBeepOption = kOptionBpOrd;
constexpr int kBeepDurationOption = kOptionBpDur;
constexpr int kIconShownOption = kOptionOdIcoEn;
constexpr int kIconLineOption = kOptionOdIcoLn;
constexpr int kIconPositionOption = kOptionOdIcoPos;
constexpr int kTimerMethodOption = kOptionTmShM;
// These four arrays run in parallel: entry 0 of each belongs to the first alert, with attribute
// option 93, wait option 94, edit 1100 and button 10940.
constexpr std::array<int, 3> kAlertAttrOptions = {93, 95, 97};
constexpr std::array<int, 3> kAlertWaitOptions = {94, 96, 98};
constexpr std::array<int, 3> kAlertWaitIds = {1100, 1018, 1025};
constexpr std::array<int, 3> kAlertAttrIds = {10940, 10941, 10942};

constexpr int kBackupCountId = 1097;
constexpr int kBeepDurationId = 1108;

const QStringList kShowingMethods = {"Background", "Foreground", "BG & FG", "Blinking"};

const QString kTimerIconWarning = QStringLiteral(
    "The Timer and Icon are in same line, this will slow down KDS speed.\nWe suggest you change them.");

// Selects without signalling, so loading a setting does not set off the handlers that repaint or
// warn. An index outside the list clears the selection: 5 in a list of three gives -1, which the
// line bindings then skip on saving, leaving the stored value alone.
void select(QComboBox* list, int index)
{
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

} // namespace

// The order matters: the layout looks up controls that BuildControls makes, and ConnectHandlers
// uses the line pairs and the radio group set there. ApplyCaptionMode gives the line lists their
// first entries, as they are created empty.
CDlgOrderSetting::CDlgOrderSetting(QWidget* parent) : CUserSettingDlg(kDialogId, parent), m_binder(*this)
{
    BuildControls();
    LayoutControls();
    CDialogTranslator().TranslateDialog(this);
    ApplyCaptionMode(kSingleLine);
    ConnectHandlers();
}

void CDlgOrderSetting::BuildControls()
{
    CUserValueBinder& b = m_binder;
    b.CheckOption(10945, "Backup Deleted Order Max count", kBackupDeletedOption);
    b.Check(10947, "Consolidate Order Item", VxValue::ConItem);
    b.Check(10943, "Show 'Add On'", VxValue::SwAddOn);
    b.Check(10931, "Destination", VxValue::SwDest);
    b.Check(10946, "Show Order Footer", VxValue::EnOrdFter);
    b.Check(10930, "Order ID", VxValue::SwOrdID);
    b.Check(10934, "Order Type", VxValue::SwType);
    b.Check(10974, "Order Status", VxValue::EnOrdSts);
    b.Check(10932, "Server Name", VxValue::SwCapSvr);
    b.Check(10935, "Table", VxValue::SwTb);
    m_showTimer = b.Check(10936, "Timer", VxValue::SwTimer);
    b.Check(10933, "User Defined", VxValue::SwUrInfo);

    // The caption mode comes before the lines: it decides their entries.
    m_capType = b.Radios({{10903, "Single"}, {10904, "Two Lines"}}, VxValue::CapType);
    // This binding acts on loading only; the radio group above already saves the mode, so the save
    // half is empty. Loading refills the line lists for the stored mode before the bindings below
    // select from them.
    b.Bind([this](const CVXSetting& s, SettingUserIndex u) { ApplyCaptionMode(s.GetInt(VxValue::CapType, u)); },
           [](CVXSetting&, SettingUserIndex) {});

    BindLinePair(m_lines[0], 1033, 1028, VxValue::DestLn, VxValue::DestPos);
    BindLinePair(m_lines[1], 1031, 1009, VxValue::IDLn, VxValue::IDPos);
    BindLinePair(m_lines[2], 1144, 1145, VxValue::TypeLn, VxValue::TypePos);
    BindLinePair(m_lines[3], 1238, 1239, VxValue::OrdStsLn, VxValue::OrdStsPos);
    BindLinePair(m_lines[4], 1034, 1030, VxValue::SvrLn, VxValue::SvrPos);
    BindLinePair(m_lines[5], 1132, 1133, VxValue::TbLn, VxValue::TbPos);
    BindLinePair(m_lines[6], 1032, 1027, VxValue::TimerLn, VxValue::TimerPos);
    BindLinePair(m_lines[7], 1146, 1147, VxValue::UrInfoLn, VxValue::UrInfoPos);
    b.Check(10976, "POS terminal", VxValue::ShPTml);
    BindLinePair(m_lines[8], 8080, 8081, VxValue::PTmlLn, VxValue::LctPTml);
    // These point into m_lines, so the slot numbers here must change together with the calls
    // above.
    m_type = &m_lines[2];
    m_status = &m_lines[3];
    m_timer = &m_lines[6];

    for (int i = 0; i < 3; ++i)
        b.WarnWhenLeftInvalid(b.NumberOption(kAlertWaitIds[i], kAlertWaitOptions[i]));
    b.WarnWhenLeftInvalid(b.Number(kBackupCountId, VxValue::MaxBckupDel));
    b.Radios({{10952, "Change Attribute:"}, {10916, "Mark it with"}}, VxValue::FcsItmMed);
    b.Text(1107, VxValue::FcsItmChar);
    b.CheckOption(10954, "Beep when received order.", kBeepOption);
    QLineEdit* duration = b.NumberOption(kBeepDurationId, kBeepDurationOption);
    // A beep cannot last a negative time.
    b.OnFocusOut(duration, [duration] {
        if (CheckNumberText(duration->text()) != 1 || TextToInt(duration->text(), -1) < 0)
            CUserValueBinder::WarnInvalidNumber();
    });
    b.Check(10955, "Just Rush Order Beep", VxValue::BpRush);
    b.Choice(8112, kShowingMethods, VxValue::OrdStsClrSh);

    b.Attr(10944, "Addon/PreMod/OrdMsg  Attr", VxValue::AttrAddon);
    for (int i = 0; i < 3; ++i)
        b.AttrOption(kAlertAttrIds[i], QStringLiteral("Alert%1").arg(i + 1), kAlertAttrOptions[i]);
    // Only the text colour of these two can be picked; UpdateLineColors supplies the background
    // from the line the field is shown on.
    m_statusAttr = b.Attr(10939, "Attr", VxValue::OrdStsAttr, CVX256ColorPickerDlg::ForegroundOnly);
    m_typeAttr = b.Attr(10937, "Text", VxValue::OrdTyAttr, CVX256ColorPickerDlg::ForegroundOnly);
    b.Attr(10951, "", VxValue::AttrDefCond);
    b.Attr(10929, "Focus", VxValue::AttrCapFcs);
    b.Attr(10950, "", VxValue::AttrDefItem);
    // The backgrounds of this button and the footer button are the source for the status and type
    // buttons, so both are kept as members.
    m_normal = b.Attr(10928, "Normal", VxValue::AttrCapNor);
    m_footer = b.Attr(10948, "", VxValue::AttrOrdFter);
    b.Attr(10953, "", VxValue::FcsItmAttr);
    b.Attr(10938, "Fire", VxValue::FireOrd);
    b.Attr(8084, "", VxValue::UnpaidChged);
    b.Check(8111, "Enable event color", VxValue::EnStsEvt);
    b.Check(8114, "Focused order will auto blink", VxValue::FOrBlk);

    // Kept, like m_showTimer, because the shared-line warning applies only while both boxes are
    // checked.
    m_showIcon = b.CheckOption(8125, "Order Icon", kIconShownOption);
    BindIconLine(8126, 8089);
    m_icon = &m_lines[9];
    b.ChoiceOption(8128, kShowingMethods, kTimerMethodOption);
}

// The caption fields as rows of check, line and position; the colours
// beside what they colour.
void CDlgOrderSetting::LayoutControls()
{
    const CDialogLayout d(*this);
    using Layout = CDialogLayout;

    QFormLayout* format = Layout::NewForm();
    Layout::Row(format, 10902, "Occupy Lines", Layout::Line({d.Find(10903), d.Find(10904)}));
    Layout::Row(format, 10905, "Attribute", Layout::Line({d.Find(10928), d.Find(10929)}));

    // Check box, line, position and, for two fields, the text colour.
    struct Field {
        int check;
        int line;
        int position;
        int colour;
    };
    // A colour of 0 means the field has no colour button, and its fourth cell stays empty. The ids
    // must match those given in BuildControls.
    static constexpr Field kFields[] = {
        {10930, 1031, 1009, 0},     {10931, 1033, 1028, 0}, {10932, 1034, 1030, 0}, {10933, 1146, 1147, 0},
        {10935, 1132, 1133, 0},     {10976, 8080, 8081, 0}, {10974, 1238, 1239, 10939}, {10936, 1032, 1027, 0},
        {8125, 8126, 8089, 0},      {10934, 1144, 1145, 10937},
    };
    QGridLayout* content = Layout::NewTable({{0, ""}, {0, "Line"}, {0, "Position"}, {0, "Color"}});
    // Row 0 holds the column headings, so the fields start at 1.
    int row = 1;
    for (const Field& field : kFields) {
        content->addWidget(d.Find(field.check), row, 0);
        content->addWidget(d.Find(field.line), row, 1);
        content->addWidget(d.Find(field.position), row, 2);
        if (field.colour)
            content->addWidget(d.Find(field.colour), row, 3);
        ++row;
    }

    QGridLayout* alerts = Layout::NewTable({{10910, "Change color to:"}});
    static constexpr int kAlertIds[][2] = {{10940, 1100}, {10941, 1018}, {10942, 1025}};
    row = 1;
    for (const auto& [button, wait] : kAlertIds) {
        alerts->addWidget(d.Find(button), row, 0);
        auto* edit = d.Find(wait);
        alerts->addWidget(Layout::Caption(10914, "Wait (Minutes):", edit), row, 1);
        alerts->addWidget(edit, row, 2);
        ++row;
    }
    QFormLayout* timerMethod = Layout::NewForm();
    Layout::Row(timerMethod, 0, "Showing method:", d.Find(8128));
    // After three alerts in rows 1 to 3, row is 4, so the showing method goes below them across
    // all three columns.
    alerts->addLayout(timerMethod, row, 0, 1, 3);

    QFormLayout* order = Layout::NewForm();
    order->addRow(d.Find(10943), d.Find(10944));
    Layout::Row(order, 0, "Fired order:", d.Find(10938));
    order->addRow(d.Find(10946));
    Layout::Row(order, 0, "Order footer:", d.Find(10948));
    order->addRow(d.Find(10947));
    Layout::Row(order, 10908, "Default Order Item Attribute", d.Find(10950));
    Layout::Row(order, 10909, "Default Condiment Attribute", d.Find(10951));
    order->addRow(d.Find(10945), d.Find(1097));

    QFormLayout* focus = Layout::NewForm();
    focus->addRow(d.Find(10952), d.Find(10953));
    focus->addRow(d.Find(10916), d.Find(1107));

    QFormLayout* beep = Layout::NewForm();
    beep->addRow(d.Find(10954));
    Layout::Row(beep, 10917, "Duration:", d.Find(1108));
    beep->addRow(d.Find(10955));

    QFormLayout* event = Layout::NewForm();
    event->addRow(d.Find(8111));
    Layout::Row(event, 0, "Event color:", d.Find(8084));
    Layout::Row(event, 0, "Showing method:", d.Find(8112));
    event->addRow(d.Find(8114));

    d.Columns({d.Find(kCopyButtonId)},
              {{Layout::Group(10901, "Order Caption Format:", format),
                Layout::Group(10906, "Order Caption Content:", content),
                Layout::Group(10915, "Focus Item:", focus), Layout::Group(0, "Beep", beep)},
               {Layout::Group(0, "Order Timer", alerts), Layout::Group(10907, "Order", order),
                Layout::Group(0, "Order Status Changed", event)}});
}

// Lines are stored 0, 1, 2 ("Footer"); the single-line list has no second
// line, so its entry 1 stands for the footer.
int CDlgOrderSetting::LineIndexOf(int stored) const
{
    return m_captionMode == kSingleLine && stored == kStoredFooter ? 1 : stored;
}

// Entry 1 is saved as 2 in single-line mode but as 1, the second line, in two-line mode.
// m_captionMode must therefore describe the entries the list holds at that moment.
int CDlgOrderSetting::StoredLineOf(int index) const
{
    return m_captionMode == kSingleLine && index == 1 ? kStoredFooter : index;
}

// The bindings keep a reference to the pair and run long after this call, so the elements of
// m_lines must stay where they are. The line list needs bindings of its own because its index is
// not the stored value; the position goes through a plain choice.
void CDlgOrderSetting::BindLinePair(LinePair& pair, int lineId, int positionId, VxValue line, VxValue position)
{
    pair.line = new QComboBox;
    pair.line->setObjectName(QString::number(lineId));
    m_binder.Place(pair.line);
    m_binder.Bind([this, &pair, line](const CVXSetting& s, SettingUserIndex u) {
                      select(pair.line, LineIndexOf(s.GetInt(line, u)));
                  },
                  [this, &pair, line](CVXSetting& s, SettingUserIndex u) {
                      // With nothing selected the index is -1, and the stored line is left as it
                      // was.
                      if (pair.line->currentIndex() >= 0)
                          s.SetInt(line, StoredLineOf(pair.line->currentIndex()), u);
                  });
    pair.position = m_binder.Choice(positionId, {}, position);
    // The list is created without entries and filled here from three consecutive texts, 21810 to
    // 21812, ahead of any load that selects from it.
    CDialogTranslator().FillComboBox(pair.position, kFirstPositionText, kPositionCount);
}

// Does for the icon what BindLinePair does for the caption fields, but its line and position are
// kept as numbered user options rather than as VxValue settings.
void CDlgOrderSetting::BindIconLine(int lineId, int positionId)
{
    LinePair& pair = m_lines[9];
    pair.line = new QComboBox;
    pair.line->setObjectName(QString::number(lineId));
    m_binder.Place(pair.line);
    m_binder.Bind([this, &pair](const CVXSetting& s, SettingUserIndex u) {
                      select(pair.line, LineIndexOf(s.GetUserOptionInt(kIconLineOption, u, 0)));
                  },
                  [this, &pair](CVXSetting& s, SettingUserIndex u) {
                      if (pair.line->currentIndex() >= 0)
                          s.SetUserOptionInt(kIconLineOption, u, StoredLineOf(pair.line->currentIndex()));
                  });
    pair.position = m_binder.ChoiceOption(positionId, {}, kIconPositionOption);
    CDialogTranslator().FillComboBox(pair.position, kFirstPositionText, kPositionCount);
}

void CDlgOrderSetting::ConnectHandlers()
{
    // idClicked comes from a user's click and not from setChecked, so ApplyCaptionMode can set the
    // radio button without being called again through here.
    connect(m_capType, &QButtonGroup::idClicked, this,
            [this](int mode) { GuardedCall("caption mode", [&] { OnCaptionMode(mode); }); });
    const auto recolour = [this] { GuardedCall("line colours", [&] { UpdateLineColors(); }); };
    connect(m_status->line, &QComboBox::currentIndexChanged, this, recolour);
    connect(m_type->line, &QComboBox::currentIndexChanged, this, recolour);
    connect(m_timer->line, &QComboBox::currentIndexChanged, this, [this] {
        GuardedCall("timer line", [&] {
            UpdateLineColors();
            CheckTimerIconLine();
        });
    });
    connect(m_icon->line, &QComboBox::currentIndexChanged, this,
            [this] { GuardedCall("icon line", [&] { CheckTimerIconLine(); }); });
    // Picking a new normal or footer colour changes the background the status and type buttons
    // borrow, so they are repainted at once.
    m_binder.SetAfterPick([this](CButtonST& button) {
        if (&button == m_normal || &button == m_footer)
            UpdateLineColors();
    });
}

// Refills all ten line lists and puts each line and position back to its first entry. On loading,
// the later bindings replace these with the stored choices; after a click on the other mode the
// reset stands, since an old index could mean a different line.
void CDlgOrderSetting::ApplyCaptionMode(int mode)
{
    // Set before anything else, as UpdateLineColors at the end asks IsFooter, which reads it.
    m_captionMode = mode;
    if (QAbstractButton* radio = m_capType->button(mode))
        radio->setChecked(true);
    const CLanguageManager& texts = CLanguageManager::GetInstance();
    // Single-line mode yields two entries, first line and footer; two-line mode puts the second
    // line between them and makes three.
    QStringList entries = {texts.GetText(kFirstLineText)};
    if (mode != kSingleLine)
        entries << texts.GetText(kFirstLineText + 1);
    entries << texts.GetText(kFooterLineText);
    for (LinePair& pair : m_lines) {
        // Without the blocker, refilling would signal the change handlers. With every list at
        // entry 0 the timer and icon share a line, so the user could get the warning in the middle
        // of a refill.
        const QSignalBlocker blocker(pair.line);
        pair.line->clear();
        pair.line->addItems(entries);
        pair.line->setCurrentIndex(0);
        select(pair.position, 0);
    }
    // Called directly because the blocked lists did not trigger it.
    UpdateLineColors();
}

void CDlgOrderSetting::OnCaptionMode(int mode)
{
    // Clicking the mode already in force must not reset the chosen lines and positions.
    if (mode != m_captionMode)
        ApplyCaptionMode(mode);
}

// The footer is the last entry: index 1 of two in single-line mode, index 2 of three otherwise.
bool CDlgOrderSetting::IsFooter(const QComboBox* line) const
{
    return line->currentIndex() == (m_captionMode == kSingleLine ? 1 : 2);
}

void CDlgOrderSetting::UpdateLineColors()
{
    // m_normal stays null until BuildControls creates the attribute buttons this method reads and
    // paints.
    if (!m_normal)
        return;
    const int normalBack = CBtnAttributeFunctions::GetButtonBackIndex(*m_normal);
    const int footerBack = CBtnAttributeFunctions::GetButtonBackIndex(*m_footer);
    const auto recolour = [&](CButtonST& button, const QComboBox* line) {
        // Only the background is replaced. The text colour is read from the button and handed
        // back, so the user's own choice survives a move between the caption and the footer.
        CBtnAttributeFunctions::SetButtonColors(button, IsFooter(line) ? footerBack : normalBack,
                                                CBtnAttributeFunctions::GetButtonForeIndex(button));
    };
    recolour(*m_statusAttr, m_status->line);
    recolour(*m_typeAttr, m_type->line);
}

void CDlgOrderSetting::CheckTimerIconLine()
{
    if (!m_showTimer->isChecked() || !m_showIcon->isChecked())
        return;
    // Indexes can be compared directly because ApplyCaptionMode gives both lists the same entries.
    if (m_timer->line->currentIndex() != m_icon->line->currentIndex())
        return;
    IPrompts::current().Ask(kTimerIconWarning, QStringLiteral("Warning"), IPrompts::Buttons::Ok,
                            IPrompts::Icon::Warning);
}

void CDlgOrderSetting::LoadFromSetting(CVXSetting& setting, SettingUserIndex user)
{
    m_binder.Load(setting, user);
    // The mode binding repainted these buttons while the lines were still at their first entry,
    // and the selections made since were silent, so the colours are worked out again from the
    // loaded state.
    UpdateLineColors();
}

void CDlgOrderSetting::SaveToSetting(CVXSetting& setting)
{
    m_binder.Save(setting, m_user);
}
