/*
 * Edits a user's key assignments: a grid of rows, plus two lists whose selected entry shows its
 * key on a button. LoadFromSetting copies the stored values into members, builds the grid and last
 * fills the controls; SaveSetting reads the controls back into the members, and SaveToSetting
 * writes those. A key is kept as its stored text beside the names shown for it, because names
 * depend on the keyboard type and may be empty. Keys chosen on the two buttons go into the
 * settings object at once, those chosen in the grid when the state is written.
 */
#include "settingslib/DlgKeyAssignment.h"

#include "common/LanguageManager.h"
#include "common/Log.h"
#include "common/Prompts.h"
#include "common/TextHelpers.h"
#include "common/TextIds.h"
#include "common/VXSetting.h"
#include "platform/GuardedCall.h"
#include "settingslib/KeyChooserDlg.h"
#include "settingslib/NamedControl.h"
#include "settingslib/OrderStatusDlg.h"
#include "settingslib/UserValueBinder.h"
#include "widgets/ButtonST.h"
#include "widgets/DialogTranslator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {

constexpr int kDoubleClickOption = kOptionEnDblClk;
constexpr int kSpeedOption = kOptionDblClkSpd;
// Serves twice: as the text shown when no speed is stored, and as the fallback when the text is
// turned into a number on saving.
constexpr int kDefaultSpeed = 400;
constexpr int kWarningCaptionText = kTextWarningCaption;
const char* const kKeyDataProperty = "keyData";

CButtonST* keyButton(int id)
{
    auto* button = NamedControl(new CButtonST, id);
    button->setIcon(QIcon(QStringLiteral(":/zentabo/icon8024.png")));
    button->setIconSize(QSize(16, 16));
    // An auto-default button could take the Enter key pressed elsewhere in the dialog and open the
    // chooser.
    button->setAutoDefault(false);
    button->setMinimumWidth(160);
    return button;
}

// Refills a list without telling its selection handler.
void refill(QComboBox* list, const QStringList& entries, int selected)
{
    // Clearing and adding both change the current index, and the handlers would then look up keys
    // for a half-filled list.
    const QSignalBlocker blocker(list);
    list->clear();
    list->addItems(entries);
    // An index outside the list falls back to the first entry: 7 in a list of 5 selects 0. In an
    // empty list nothing becomes selected, and currentIndex stays -1.
    list->setCurrentIndex(selected >= 0 && selected < list->count() ? selected : 0);
}

} // namespace

CDlgKeyAssignment::CDlgKeyAssignment(QWidget* parent) : CUserSettingDlg(kDialogId, parent)
{
    BuildControls();
    ConnectHandlers();
    CDialogTranslator().TranslateDialog(this);
}

CDlgKeyAssignment::~CDlgKeyAssignment()
{
    // A focused speed edit loses the focus while the widgets go; that asks
    // nothing.
    m_speedEdit->removeEventFilter(this);
}

void CDlgKeyAssignment::BuildControls()
{
    m_bumpOffCheck = TranslatedControl(new QCheckBox(QStringLiteral("Finish Order")), kBumpOffCheckId);
    m_bumpOffList = NamedControl(new QComboBox, kBumpOffListId);
    m_bumpOffKey = keyButton(kBumpOffKeyId);
    m_statusCheck = TranslatedControl(new QCheckBox(QStringLiteral("Order Status")), kStatusCheckId);
    m_statusList = NamedControl(new QComboBox, kStatusListId);
    auto* names = TranslatedControl(new QPushButton(QStringLiteral("...")), kStatusNamesId);
    names->setAutoDefault(false);
    names->setFixedWidth(30);
    m_statusKey = keyButton(kStatusKeyId);
    m_doubleClickCheck =
        TranslatedControl(new QCheckBox(QStringLiteral("Enable double click bumping off order")), kDoubleClickId);
    m_speedEdit = NamedControl(new QLineEdit, kSpeedId);
    m_speedEdit->setFixedWidth(60);
    m_grid = NamedControl(new QTableWidget, kGridId);

    // Each check box names the list and the key on its row.
    const auto row = [](QCheckBox* check, std::initializer_list<QWidget*> controls) {
        auto* box = new QGroupBox;
        auto* form = new QFormLayout(box);
        auto* line = new QHBoxLayout;
        for (QWidget* control : controls)
            line->addWidget(control);
        line->addStretch();
        form->addRow(check, line);
        return box;
    };
    // A key button shows the names of its keys, or nothing: its caption
    // says that it chooses them.
    const auto keyCaption = [](QWidget* key) {
        auto* caption = new QLabel(QStringLiteral("Key:"));
        caption->setBuddy(key);
        return caption;
    };
    auto* bumpOff = row(m_bumpOffCheck, {m_bumpOffList, keyCaption(m_bumpOffKey), m_bumpOffKey});
    auto* status = row(m_statusCheck, {m_statusList, names, keyCaption(m_statusKey), m_statusKey});
    auto* doubleClick = new QGroupBox;
    auto* doubleClickRow = new QHBoxLayout(doubleClick);
    doubleClickRow->addWidget(m_doubleClickCheck);
    auto* speedCaption = new QLabel(QStringLiteral("Double click speed:"));
    speedCaption->setBuddy(m_speedEdit);
    doubleClickRow->addWidget(speedCaption);
    doubleClickRow->addWidget(m_speedEdit);
    doubleClickRow->addWidget(new QLabel(QStringLiteral("ms")));
    doubleClickRow->addStretch();

    auto* layout = new QGridLayout(this);
    layout->addWidget(bumpOff, 0, 0);
    layout->addWidget(status, 1, 0);
    layout->addWidget(doubleClick, 2, 0);
    layout->addWidget(m_grid, 3, 0);
    layout->setRowStretch(3, 1);
}

void CDlgKeyAssignment::ConnectHandlers()
{
    // The slot made here takes no argument, so the index sent by currentIndexChanged is dropped
    // and the handlers ask the list. It keeps the pointer where, which is why the names passed are
    // literals.
    auto guarded = [this](const char* where, void (CDlgKeyAssignment::*handler)()) {
        return [this, where, handler] { GuardedCall(where, [&] { (this->*handler)(); }); };
    };
    connect(m_bumpOffKey, &QPushButton::clicked, this, guarded("bump-off key", &CDlgKeyAssignment::OnBumpOffKey));
    connect(m_statusKey, &QPushButton::clicked, this, guarded("order status key", &CDlgKeyAssignment::OnStatusKey));
    connect(m_bumpOffList, &QComboBox::currentIndexChanged, this,
            guarded("bump-off number", &CDlgKeyAssignment::ShowBumpOffKey));
    connect(m_statusList, &QComboBox::currentIndexChanged, this,
            guarded("order status", &CDlgKeyAssignment::ShowStatusKey));
    connect(findChild<QPushButton*>(QString::number(kStatusNamesId)), &QPushButton::clicked, this,
            guarded("order status names", &CDlgKeyAssignment::OnStatusNames));
    m_speedEdit->installEventFilter(this);
    m_gridBuilder.SetGrid(m_grid);
}

bool CDlgKeyAssignment::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_speedEdit && event->type() == QEvent::FocusOut)
        GuardedCall("double click speed", [&] { OnSpeedLeft(); });
    return CUserSettingDlg::eventFilter(watched, event);
}

QString CDlgKeyAssignment::GetKeyData(const QAbstractButton& button)
{
    return button.property(kKeyDataProperty).toString();
}

void CDlgKeyAssignment::SetKeyButton(CButtonST* button, const QString& text)
{
    // The stored text is kept even where no name is found, so a save writes back the key and not
    // the caption.
    button->setProperty(kKeyDataProperty, text);
    button->setText(KeyNames(text));
}

void CDlgKeyAssignment::FillLists()
{
    QStringList numbers;
    for (int i = 0; i < CVXSetting::kBumpOffKeyCount; ++i)
        numbers << QString::number(i);
    refill(m_bumpOffList, numbers, 0);
    FillStatusNames(0);
}

void CDlgKeyAssignment::FillStatusNames(int selected)
{
    QStringList names;
    CVXSetting::LoadOrderStatusNames(names);
    refill(m_statusList, names, selected);
}

void CDlgKeyAssignment::LoadFromSetting(CVXSetting& setting, SettingUserIndex user)
{
    // The lists come first, since both go back to entry 0 and the keys shown below are looked up
    // by the selected entry.
    FillLists();
    CVX7Keyboard::BumpBarTables tables{};
    for (int type = 0; type < CVX7Keyboard::kBumpBarModelCount; ++type)
        CVXSetting::LoadBumpBarKeys(type, tables[type]);
    // The tables have to be in place before LoadRows asks for names, or keys would be looked up in
    // the former maps.
    m_keyboard.SetBumpBarTables(tables);

    m_keyboardType = setting.GetKeyboardType(user);
    m_tableKind = setting.GetStationOptionInt(kOptionDevTyp, 0);
    m_doubleClick = setting.GetUserOptionBool(kDoubleClickOption, user, false);
    m_speed = setting.GetUserOptionText(kSpeedOption, user, QString::number(kDefaultSpeed));
    m_bumpOffEnabled = setting.IsBumpOffKeysEnabled(user);
    m_statusEnabled = setting.IsOrderStatusKeysEnabled(user);

    // The rows need the grid of their device type, and LoadRows may set m_unmatched, so the test
    // for it comes after.
    BuildGrid();
    LoadRows();
    ShowStatusKey();
    ShowBumpOffKey();
    if (m_unmatched)
        WriteBackUnmatched();
    WriteControls();
}

void CDlgKeyAssignment::BuildGrid()
{
    // The callback is a lambda without captures, so the dialog travels as the context pointer
    // passed after it and is cast back inside.
    m_gridBuilder.SetCallback(
        [](void* context, QAbstractItemView*, int row, int column, const QString& shown) {
            return static_cast<CDlgKeyAssignment*>(context)->OnKeyCell(row, column, shown);
        },
        this);
    m_gridBuilder.SetTableKind(m_tableKind);
    CDialogTranslator().ApplyFont(m_grid);
}

void CDlgKeyAssignment::LoadRows()
{
    if (!m_setting)
        return;
    // Header rows carry no key and are skipped; a device type without a table gives no rows to
    // load.
    for (const CKeyAssignmentGridRow& entry : CKeyAssignGrid::TableFor(m_tableKind)) {
        if (entry.header)
            continue;
        const CKeyAssignGrid::RowState state = CKeyAssignGrid::ReadRow(*m_setting, m_user, entry);
        // Text and names go in together, so a key whose names are empty still has its text in the
        // grid.
        m_gridBuilder.SetRow(entry.row, state.enabled, state.key1Text, MatchedKeyNames(state.key1Text),
                             state.key2Text, MatchedKeyNames(state.key2Text), entry.HasKey2());
    }
}

QString CDlgKeyAssignment::KeyNames(const QString& text)
{
    // The key chooser works on the same m_keyboard, so the type is set again before a lookup.
    m_keyboard.SetKeyboardType(m_keyboardType);
    return m_keyboard.GetAssignmentText(text);
}

// A stored key the keyboard has no name for shows nothing but keeps its text.
QString CDlgKeyAssignment::MatchedKeyNames(const QString& text)
{
    const QString names = KeyNames(text);
    // A text whose leading number is 0 counts as no key, so empty names for it are not taken as
    // unmatched.
    if (names.isEmpty() && LeadingInt(text) != 0)
        m_unmatched = true;
    return names;
}

// The state goes to the file at once, so the stored keys the keyboard
// lacks are kept as they are, under the keyboard type now chosen.
void CDlgKeyAssignment::WriteBackUnmatched()
{
    if (!m_setting)
        return;
    // SaveToSetting only changes the settings object; Save is what puts it in the file. When that
    // fails the object keeps the new values.
    SaveToSetting(*m_setting);
    if (m_setting->Save())
        return;
    theLog.WriteError(QStringLiteral("key assignments not saved to the settings file"));
    IPrompts::current().Tell(QStringLiteral("The key assignments could not be saved to the settings file."),
                             CLanguageManager::GetInstance().GetText(kWarningCaptionText), IPrompts::Icon::Warning);
}

void CDlgKeyAssignment::ReadControls()
{
    // On the first load ShowBumpOffKey comes here before WriteControls has run; reading then would
    // replace the loaded values with unticked boxes and an empty speed.
    if (!m_controlsShown)
        return;
    m_bumpOffEnabled = m_bumpOffCheck->isChecked();
    m_statusEnabled = m_statusCheck->isChecked();
    m_doubleClick = m_doubleClickCheck->isChecked();
    m_speed = m_speedEdit->text();
}

void CDlgKeyAssignment::WriteControls()
{
    m_bumpOffCheck->setChecked(m_bumpOffEnabled);
    m_statusCheck->setChecked(m_statusEnabled);
    m_doubleClickCheck->setChecked(m_doubleClick);
    m_speedEdit->setText(m_speed);
    m_controlsShown = true;
}

void CDlgKeyAssignment::SaveSetting()
{
    // SaveToSetting writes the members, so what the user typed or ticked must be read into them
    // first.
    ReadControls();
    CUserSettingDlg::SaveSetting();
}

void CDlgKeyAssignment::SaveToSetting(CVXSetting& setting)
{
    setting.SetKeyboardType(m_user, m_keyboardType);
    setting.SetUserOptionBool(kDoubleClickOption, m_user, m_doubleClick);
    setting.SetUserOptionInt(kSpeedOption, m_user, TextToInt(m_speed, kDefaultSpeed));
    setting.SetBumpOffKeysEnabled(m_bumpOffEnabled, m_user);
    setting.SetOrderStatusKeysEnabled(m_statusEnabled, m_user);
    // A device type without a table writes no row, whatever the grid shows.
    if (!CKeyAssignGrid::TableFor(m_tableKind).isEmpty())
        m_gridBuilder.WriteRows(setting, m_user);
    // Only the selected number is written: OnBumpOffKey has already stored the keys chosen for
    // others.
    setting.SetBumpOffKey(m_bumpOffList->currentIndex(), GetKeyData(*m_bumpOffKey), m_user);
    const int status = m_statusList->currentIndex();
    if (status >= 0)
        setting.SetOrderStatusKey(m_user, status, GetKeyData(*m_statusKey));
}

void CDlgKeyAssignment::SetKeyboardType(int keyboardType)
{
    m_keyboardType = keyboardType;
    ReloadRows();
}

void CDlgKeyAssignment::SetDeviceType(int deviceType)
{
    if (deviceType == m_tableKind)
        return;
    m_tableKind = deviceType;
    // The new grid must exist before ReloadRows fills it, as the row numbers come from the table
    // of the new type.
    BuildGrid();
    ReloadRows();
}

// Once a stored key was found unmatched, every reload writes the state and
// saves the file.
void CDlgKeyAssignment::ReloadRows()
{
    LoadRows();
    if (m_unmatched)
        WriteBackUnmatched();
    m_grid->viewport()->update();
}

void CDlgKeyAssignment::ShowBumpOffKey()
{
    ReadControls();
    if (!m_setting)
        return;
    SetKeyButton(m_bumpOffKey, m_setting->GetBumpOffKey(m_bumpOffList->currentIndex(), m_user));
}

// A status without a name cannot have a key.
void CDlgKeyAssignment::ShowStatusKey()
{
    const int status = m_statusList->currentIndex();
    if (!m_setting || status < 0)
        return;
    QString text = m_setting->GetOrderStatusKey(m_user, status);
    const bool named = !m_statusList->itemText(status).isEmpty();
    if (!named) {
        text.clear();
        // Clearing the stored key too stops it from coming back once the status is given a name.
        m_setting->SetOrderStatusKey(m_user, status, QString());
    }
    m_statusKey->setEnabled(named);
    SetKeyButton(m_statusKey, text);
}

bool CDlgKeyAssignment::ChooseKey(const QString& text, const QString& title, QString& chosen, QString& shown)
{
    CKeyChooserDlg chooser(this);
    chooser.SetKeyboard(&m_keyboard);
    chooser.SetKeyboardType(m_keyboardType);
    chooser.SetAssignmentText(text);
    chooser.SetTitle(title);
    // After a cancel both results are untouched, so a caller may use them only when this returns
    // true.
    if (chooser.exec() != QDialog::Accepted)
        return false;
    chosen = chooser.GetAssignmentText();
    shown = chooser.GetShownText();
    return true;
}

bool CDlgKeyAssignment::ChooseButtonKey(CButtonST& button, const QCheckBox& title, QString& chosen)
{
    QString shown;
    if (!ChooseKey(GetKeyData(button), title.text(), chosen, shown))
        return false;
    button.setProperty(kKeyDataProperty, chosen);
    button.setText(shown);
    return true;
}

void CDlgKeyAssignment::OnBumpOffKey()
{
    QString chosen;
    // The key is stored now because choosing another number loads the button afresh from
    // m_setting, which would lose it.
    if (ChooseButtonKey(*m_bumpOffKey, *m_bumpOffCheck, chosen) && m_setting)
        m_setting->SetBumpOffKey(m_bumpOffList->currentIndex(), chosen, m_user);
}

void CDlgKeyAssignment::OnStatusKey()
{
    QString chosen;
    const int status = m_statusList->currentIndex();
    if (ChooseButtonKey(*m_statusKey, *m_statusCheck, chosen) && m_setting && status >= 0)
        m_setting->SetOrderStatusKey(m_user, status, m_statusList->itemText(status).isEmpty() ? QString() : chosen);
}

// The cell changes; the setting object only when the state is written.
QString CDlgKeyAssignment::OnKeyCell(int row, int column, const QString& shown)
{
    QString chosen;
    QString chosenNames;
    // Cancelling gives back the text the cell already shows, so the cell stays as it was.
    if (!ChooseKey(m_gridBuilder.GetKeyData(row, column), m_gridBuilder.GetDescription(row), chosen, chosenNames))
        return shown;
    m_gridBuilder.SetKeyCell(row, column, chosen, chosenNames);
    return chosenNames;
}

// The status dialog saves the names itself; the list shows what it saved.
void CDlgKeyAssignment::OnStatusNames()
{
    // Taken before the refill, which clears the list and with it the selection.
    const int selected = m_statusList->currentIndex();
    COrderStatusDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    FillStatusNames(selected);
}

void CDlgKeyAssignment::OnSpeedLeft()
{
    ReadControls();
    // The warning leaves the typed text in the field and in m_speed, where a save turns it into a
    // number.
    CUserValueBinder::WarnUnlessNumber(m_speed);
}
