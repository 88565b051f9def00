/*
 * Edits the log level, the log age and the item preparation options, keeping the working values in
 * its controls and the chosen colour as an attribute word beside them. OnInitPage copies the
 * settings in and notes the two options that call for a restart; the click handlers compare
 * against those notes before they warn. The day count is tested by one helper, both when its field
 * is left and in Validate, which has to pass before OnOK writes everything back.
 */
#include "app/system/PropSysLog.h"

#include "common/LanguageManager.h"
#include "common/Prompts.h"
#include "common/SysSetting.h"
#include "common/TextHelpers.h"
#include "common/TextIds.h"
#include "platform/GuardedCall.h"
#include "settingslib/Zentabo.h"
#include "widgets/ButtonST.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The list index is the stored value, so the entries run from 0 to this number.
constexpr int kMaxItemsBefore = 32;

QComboBox* dropList(int id, const QStringList& items)
{
    auto* list = CSysPropPage::Named(new QComboBox, id);
    list->addItems(items);
    return list;
}

// Puts "No limit" at index 0, which makes each later index equal the count it shows: index 5 reads
// "5", and the list has 33 entries in all. OnOK stores the bare index, so an entry inserted or
// reordered here would change the meaning of saved settings.
QStringList itemsBeforeEntries()
{
    QStringList entries{QStringLiteral("No limit")};
    for (int count = 1; count <= kMaxItemsBefore; ++count)
        entries << QString::number(count);
    return entries;
}

// A stored index outside the list selects its first entry.
void selectIndex(QComboBox* list, int index)
{
    // With three entries, a stored 2 selects the last one, while 3 or -1 falls back to 0.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : 0);
}

} // namespace

CPropSysLog::CPropSysLog(QWidget* parent)
    : CSysPropPage(kCaptionTextId, parent)
    , m_basic(Named(new QRadioButton(QStringLiteral("Basic")), 31502))
    , m_detailed(Named(new QRadioButton(QStringLiteral("More Detailed")), 31503))
    , m_none(Named(new QRadioButton(QStringLiteral("None")), 1167))
    , m_keepDays(Named(new QLineEdit(QStringLiteral("7")), 1107))
    , m_preparationTime(Named(new QCheckBox(QStringLiteral("Enable item preparation time")), 10949))
    , m_itemsBefore(dropList(8133, itemsBeforeEntries()))
    , m_attributeMode(dropList(8135, {QStringLiteral("Dimmed"), QStringLiteral("Hiden")}))
    , m_attributeButton(Named(new CButtonST, 8134))
    , m_itemsShowing(dropList(8136, {QStringLiteral("On the fly"), QStringLiteral("One item behind"),
                                     QStringLiteral("When order is paid")}))
    , m_chooseAttribute([](int attribute, int mode) { return Zentabo_AttributeDlg(attribute, mode); })
{
    m_attributeButton->setText(QStringLiteral("Attribute"));
    auto* log = Named(new QGroupBox(QStringLiteral("Log Information")), 31501);
    auto* logLayout = new QVBoxLayout(log);
    // Radio buttons with the same parent exclude each other, so sharing this group box is what
    // keeps at most one level checked.
    for (QRadioButton* level : {m_basic, m_detailed, m_none})
        logLayout->addWidget(level);
    auto* keep = new QHBoxLayout;
    auto* keepCaption = Named(new QLabel(QStringLiteral("Keep most recent")), 31504);
    keepCaption->setBuddy(m_keepDays);
    keep->addWidget(keepCaption);
    keep->addWidget(m_keepDays);
    keep->addWidget(Named(new QLabel(QStringLiteral("days log files.")), 31505));
    logLayout->addLayout(keep);

    auto* form = new QFormLayout;
    form->addRow(m_preparationTime);
    form->addRow(QStringLiteral("Items before preparation:"), m_itemsBefore);
    form->addRow(QStringLiteral("Attribute:"), m_attributeMode);
    // The colour of the items the attribute above dims.
    form->addRow(QStringLiteral("Dimmed item color:"), m_attributeButton);
    form->addRow(QStringLiteral("Items Showing:"), m_itemsShowing);

    // The controls start without a parent; adding the group box and the form to the page's layout
    // makes the page their owner, so nothing here is deleted by hand.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(log);
    layout->addLayout(form);
    layout->addStretch();

    m_keepDays->installEventFilter(this);
    // The signals used here come from the user's actions only. Setting the check box or the list
    // index from code, as OnInitPage does, does not emit them, so loading the page brings up no
    // restart warning.
    connect(m_attributeButton, &QPushButton::clicked, this,
            [this] { GuardedCall("system settings: attribute", [this] { OnAttribute(); }); });
    connect(m_preparationTime, &QCheckBox::clicked, this,
            [this] { GuardedCall("system settings: preparation time", [this] { OnRestartOptionChanged(); }); });
    connect(m_itemsShowing, &QComboBox::activated, this,
            [this] { GuardedCall("system settings: items showing", [this] { OnRestartOptionChanged(); }); });
}

void CPropSysLog::OnInitPage()
{
    // Done before the settings are looked at, so that the button shows the default colours even
    // when the page has no settings object.
    ShowAttribute(m_attribute);
    CSysSetting* setting = Setting();
    if (!setting)
        return;
    // Level 1 is detailed and 2 is none; any other number shows as basic, so a stored 7 is written
    // back as 0 on OK.
    const int level = setting->GetLogInfo();
    (level == 1 ? m_detailed : level == 2 ? m_none : m_basic)->setChecked(true);
    m_keepDays->setText(QString::number(setting->GetLogKeep()));
    selectIndex(m_itemsBefore, setting->GetOption(SysOptUPTSOC, 0));
    selectIndex(m_attributeMode, setting->GetOption(SysOptUPTSM, 0));
    m_lastPreparationTime = setting->GetOptionBool(SysOptEnPreTm, false);
    m_preparationTime->setChecked(m_lastPreparationTime);
    // Only the low 16 bits count as the attribute: a stored 65537 loads as 1.
    m_attribute = AttrWord(setting->GetOption(SysOptUPTDA, kDefaultAttribute) & 0xFFFF);
    ShowAttribute(m_attribute);
    selectIndex(m_itemsShowing, setting->GetOption(SysOptImShMd, 0));
    // Taken from the list rather than from the setting, because selectIndex may have replaced a
    // stored index that is out of range. With a stored 9 the list shows entry 0, and picking entry
    // 0 again must not count as a change.
    m_lastItemsShowing = m_itemsShowing->currentIndex();
}

// Paints the button in the colours of the attribute. This is display only: m_attribute is set by
// the callers, and OnOK stores that word and not the colours.
void CPropSysLog::ShowAttribute(AttrWord attribute)
{
    m_attributeButton->SetColor(CButtonST::BackAll, CVX256Attr::GetBackRGB(attribute));
    m_attributeButton->SetColor(CButtonST::ForeAll, CVX256Attr::GetForeRGB(attribute));
}

void CPropSysLog::OnAttribute()
{
    if (!m_chooseAttribute)
        return;
    // The result is cut to 16 bits before the comparison, so it is compared in the form that is
    // stored. A cancelled picker hands back the start attribute and ends at the equality test.
    const AttrWord chosen = AttrWord(m_chooseAttribute(m_attribute, kPickerMode) & 0xFFFF);
    if (chosen == m_attribute)
        return;
    m_attribute = chosen;
    ShowAttribute(m_attribute);
}

// Compares with the state at the last warning, not with the stored settings. Switching preparation
// time on and then off again therefore warns twice, while choosing the list entry that is already
// selected does nothing.
void CPropSysLog::OnRestartOptionChanged()
{
    const bool preparationTime = m_preparationTime->isChecked();
    const int itemsShowing = m_itemsShowing->currentIndex();
    if (preparationTime == m_lastPreparationTime && itemsShowing == m_lastItemsShowing)
        return;
    // Noted before the message box opens, so a further call while the box is up finds no
    // difference and does not warn again.
    m_lastPreparationTime = preparationTime;
    m_lastItemsShowing = itemsShowing;
    const CLanguageManager& table = CLanguageManager::GetInstance();
    IPrompts::current().Tell(table.FormatOrBuiltIn(kTextRestartNeeded, {}), table.FormatOrBuiltIn(kTextWarningCaption, {}),
                             IPrompts::Icon::Warning);
}

bool CPropSysLog::KeepDaysValid() const
{
    return CheckNumberText(m_keepDays->text()) == 1;
}

bool CPropSysLog::eventFilter(QObject* watched, QEvent* event)
{
    // The null field leaves the focus where the user moved it; Validate passes the field itself
    // and so brings the user back to it. The event still goes on to the base class, as the edit
    // needs its own focus handling.
    if (watched == m_keepDays && event->type() == QEvent::FocusOut && !KeepDaysValid())
        CheckOnLeave("system settings: keep days", [] { WarnNumber(nullptr); });
    return CSysPropPage::eventFilter(watched, event);
}

bool CPropSysLog::Validate()
{
    // A negative age emptied the log of the day at every start.
    if (KeepDaysValid())
        return true;
    WarnNumber(m_keepDays);
    return false;
}

// Reverses the mappings of OnInitPage; the level numbers and list indexes in the two methods must
// stay in step.
void CPropSysLog::OnOK()
{
    CSysSetting* setting = Setting();
    if (!setting)
        return;
    setting->SetLogInfo(m_detailed->isChecked() ? 1 : m_none->isChecked() ? 2 : 0);
    // toInt gives 0 for text it cannot convert, without any message, which is why Validate comes
    // first.
    setting->SetLogKeep(m_keepDays->text().toInt());
    setting->SetOption(SysOptUPTSOC, m_itemsBefore->currentIndex());
    setting->SetOption(SysOptUPTSM, m_attributeMode->currentIndex());
    setting->SetOptionBool(SysOptEnPreTm, m_preparationTime->isChecked());
    setting->SetOption(SysOptUPTDA, m_attribute);
    setting->SetOption(SysOptImShMd, m_itemsShowing->currentIndex());
}
