/*
 * Shows one user's bump-off settings and carries them between the controls and a settings object.
 * BuildControls makes the controls and binds them to stored values through m_binder;
 * LayoutControls and EnableColoursWithTheirChecks then look them up by number, so it must run
 * first. Loading and saving are left to the binder, which also runs the two minute counts through
 * the lambdas of BindMinutes. A minute count keeps its last accepted number in its Minutes member,
 * which loading, saving and leaving the field share.
 */
#include "settingslib/DlgBumpingSetting.h"

#include "common/LanguageManager.h"
#include "common/TextHelpers.h"
#include "common/VXSetting.h"
#include "widgets/ButtonST.h"
#include "widgets/DialogLayout.h"
#include "widgets/DialogTranslator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kExpediterFinishedAttrOption = kOptionExpFshAtr;
constexpr int kAutoBumpOption = kOptionEnAutoBmp;
constexpr int kAutoBumpMinutesOption = kOptionAutoBmpMins;
constexpr int kParkedBumpOption = kOptionEnAtBpPo;
constexpr int kParkedBumpMinutesOption = kOptionAtBpPoMins;
constexpr int kRestorableOption = kOptionAtBpRes;
constexpr LanguageTextId kDefaultVoidMessageText = 50402;

} // namespace

CDlgBumpingSetting::CDlgBumpingSetting(QWidget* parent) : CUserSettingDlg(kDialogId, parent), m_binder(*this)
{
    BuildControls();
    LayoutControls();
    EnableColoursWithTheirChecks();
    CDialogTranslator translator;
    translator.TranslateDialog(this);
    // Both lists were bound without entries in BuildControls and are filled here, so they have
    // entries before a user is loaded.
    translator.FillComboBox(findChild<QComboBox*>("1299"), 21820, 2);
    translator.FillComboBox(findChild<QComboBox*>("1310"), 21830, 2);
}

void CDlgBumpingSetting::BuildControls()
{
    // The number given to a control is the one Find later looks for, so a changed number has to
    // change in the layout and the colour rows too.
    CUserValueBinder& b = m_binder;
    b.Choice(1299, {}, VxValue::BmpOff);
    b.Check(10956, "Bump off unpaid order with confirmation", VxValue::CfmUnp);
    b.Check(10957, "Bump outstanding items order with confirmation", VxValue::CfmBmpItm);
    // The two radios stand for one stored value, so they are bound in a single call.
    b.Radios({{10958, "Direct Quantity Change"}, {10963, "Insert VOID quantity line below item"}},
             VxValue::EnRsvDel);
    b.Check(10959, "Switch item color to", VxValue::VodQtCC);
    b.Attr(10960, "Void Attr", VxValue::AttrDelItem);
    b.Check(10961, "Add message below item", VxValue::VodQtMs);
    b.Text(1109, VxValue::DelMStr);
    b.Attr(10962, "Attr", VxValue::VodQtMsA);
    b.Check(10964, "Switch item color to", VxValue::VodEdCC);
    b.Attr(10965, "", VxValue::VodEdAtr);
    b.Check(10966, "Void line color", VxValue::VodEdChA);
    b.AttrOption(10970, "", kExpediterFinishedAttrOption);
    b.Attr(10973, "", VxValue::BmpItmAttr);
    b.Attr(10967, "", VxValue::VodEdLAtr);
    b.Choice(1310, {}, VxValue::VodEdQtD);
    b.Check(10968, "Mark it ", VxValue::ExpImMt);
    b.Text(1163, VxValue::ExpFshChr);
    b.Text(8078, VxValue::ExpFBIC);
    b.Check(10969, "Change Color", VxValue::ExpImCr);
    b.Check(10971, "Mark it", VxValue::BmpImMt);
    b.Text(8060, VxValue::BmpItmChr);
    b.Check(10972, "Change Color", VxValue::BmpImCr);
    b.CheckOption(8108, "Auto bump off after ", kAutoBumpOption);
    // The check box and its minutes are two separate options: the count is saved even while the
    // box is unticked.
    BindMinutes(m_autoBump, 8109, kAutoBumpMinutesOption);
    b.CheckOption(8130, "Auto bump parked order after", kParkedBumpOption);
    BindMinutes(m_parkedBump, 8131, kParkedBumpMinutesOption);
    b.CheckOption(8132, "Auto bumped order restorable", kRestorableOption);
    b.Attr(8084, "Change color to", VxValue::ChgQtyAttr);
    // Not offered, but its colour is kept as stored.
    b.Attr(8107, "Zero color", VxValue::ChgZeroQty)->hide();
    b.Check(8110, "Enable this event", VxValue::EnImQtyEvt);
    b.Choice(8113, {"Background", "Foreground", "BG & FG", "Blinking"}, VxValue::ImEvClr);
}

void CDlgBumpingSetting::LayoutControls()
{
    const CDialogLayout d(*this);
    using Layout = CDialogLayout;

    QFormLayout* bump = Layout::NewForm();
    Layout::Row(bump, 10918, "Bump Off Order Method:", d.Find(1299));
    bump->addRow(d.Find(10956));
    bump->addRow(d.Find(10957));
    bump->addRow(d.Find(8108), Layout::Line({m_autoBump.edit, Layout::Caption(0, "mins")}));
    bump->addRow(d.Find(8130), Layout::Line({m_parkedBump.edit, Layout::Caption(0, "mins")}));
    bump->addRow(d.Find(8132));

    // Each way of showing a void, with its own settings set in under it.
    Layout::WidenFor(d.Find<QLineEdit>(1109),
                     CLanguageManager::GetInstance().FormatOrBuiltIn(kDefaultVoidMessageText, {}));
    // The form goes straight below its radio in the voided column, so the indent shows which
    // choice its rows belong to.
    QFormLayout* direct = IndentedForm();
    direct->addRow(d.Find(10959), d.Find(10960));
    direct->addRow(d.Find(10961), Layout::Line({d.Find(1109), Layout::Caption(0, "Color:", d.Find(10962)),
                                                d.Find(10962)}));
    QFormLayout* voidLine = IndentedForm();
    voidLine->addRow(d.Find(10964), d.Find(10965));
    voidLine->addRow(d.Find(10966), d.Find(10967));
    Layout::Row(voidLine, 10920, "VOID quantity display with", d.Find(1310));
    auto* voided = new QVBoxLayout;
    voided->addWidget(d.Find(10958));
    voided->addLayout(direct);
    voided->addWidget(d.Find(10963));
    voided->addLayout(voidLine);

    QFormLayout* expediter = Layout::NewForm();
    expediter->addRow(d.Find(10968));
    Layout::Row(expediter, 10922, "Mark Char:", d.Find(1163));
    Layout::Row(expediter, 10975, "Mark force bumped item:", d.Find(8078));
    expediter->addRow(d.Find(10969), d.Find(10970));

    QFormLayout* bumped = Layout::NewForm();
    bumped->addRow(d.Find(10971));
    Layout::Row(bumped, 10924, "Mark Char:", d.Find(8060));
    bumped->addRow(d.Find(10972), d.Find(10973));

    QFormLayout* quantity = Layout::NewForm();
    quantity->addRow(d.Find(8110), d.Find(8084));
    Layout::Row(quantity, 0, "Method:", d.Find(8113));

    // The copy button is not made in BuildControls; it has to exist under kCopyButtonId by now.
    d.Columns({d.Find(kCopyButtonId)},
              {{Layout::Group(0, "Bump Off", bump), Layout::Group(10919, "Void Item Display Method", voided)},
               {Layout::Group(10921, "Expeditor Station Finished Item:", expediter),
                Layout::Group(10923, "Bumped Item showing way:", bumped),
                Layout::Group(0, "Item Qty Changed", quantity)}});
}

// The settings of one void choice, set in by the width of its radio's mark.
QFormLayout* CDlgBumpingSetting::IndentedForm() const
{
    QFormLayout* form = CDialogLayout::NewForm();
    // The indent equals the radio's mark plus the gap before its label: a style with 16 and 6
    // pixels gives 22, which lines the rows up with the radio's text.
    const int indent = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this)
        + style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, this);
    form->setContentsMargins(indent, 0, 0, 0);
    return form;
}

// A colour is used only while the check box on its row is ticked: its
// button is enabled then, by one rule in every group.
void CDlgBumpingSetting::EnableColoursWithTheirChecks()
{
    // A pair is a check box and the button it governs: ticking 10959 enables 10960.
    static constexpr int kColourRows[][2] = {{10959, 10960}, {10961, 10962}, {10964, 10965}, {10966, 10967},
                                             {10969, 10970}, {10972, 10973}, {8110, 8084}};
    const CDialogLayout d(*this);
    for (const auto& [checkId, buttonId] : kColourRows) {
        auto* check = d.Find<QCheckBox>(checkId);
        QWidget* button = d.Find(buttonId);
        // toggled comes only when the tick changes, so the starting state is set by hand;
        // otherwise a box that stays unticked through a load would leave its button enabled.
        button->setEnabled(check->isChecked());
        connect(check, &QCheckBox::toggled, button, &QWidget::setEnabled);
    }
}

void CDlgBumpingSetting::BindMinutes(Minutes& minutes, int id, int option)
{
    // The lambdas below hold a reference to minutes, so it must live as long as the binder may
    // call them; both callers pass members of this dialog.
    minutes.option = option;
    minutes.edit = new QLineEdit;
    minutes.edit->setObjectName(QString::number(id));
    m_binder.Place(minutes.edit);
    m_binder.Bind(
        [&minutes](const CVXSetting& s, SettingUserIndex u) {
            // An option that is not stored reads as 0, which is then the number to fall back on.
            minutes.accepted = s.GetUserOptionInt(minutes.option, u, 0);
            minutes.edit->setText(QString::number(minutes.accepted));
        },
        [&minutes](CVXSetting& s, SettingUserIndex u) {
            // A save can come while the field still holds a bad text, so the text is tested again:
            // with 5 accepted and a text that fails, 5 is written and the field keeps what was
            // typed.
            if (CheckNumberText(minutes.edit->text()) == 1)
                minutes.accepted = TextToInt(minutes.edit->text(), minutes.accepted);
            s.SetUserOptionInt(minutes.option, u, minutes.accepted);
        });
    m_binder.OnFocusOut(minutes.edit, [this, &minutes] { OnMinutesLeft(minutes); });
}

// A text that is no number gives the last accepted one back.
void CDlgBumpingSetting::OnMinutesLeft(Minutes& minutes)
{
    // Unlike a save, leaving the field also puts the last accepted number back in view, after the
    // warning.
    if (CUserValueBinder::WarnUnlessNumber(minutes.edit->text()))
        minutes.edit->setText(QString::number(minutes.accepted));
    else
        minutes.accepted = TextToInt(minutes.edit->text(), minutes.accepted);
}

void CDlgBumpingSetting::LoadFromSetting(CVXSetting& setting, SettingUserIndex user)
{
    m_binder.Load(setting, user);
}

void CDlgBumpingSetting::SaveToSetting(CVXSetting& setting)
{
    // The user comes from m_user here, while a load is told its user, so the two must agree when
    // the page is saved.
    m_binder.Save(setting, m_user);
}
