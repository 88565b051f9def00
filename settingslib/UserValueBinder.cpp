/*
 * Creates a dialog's controls and ties them to load and save functions kept in one list. The
 * factories name a control by its id, place it in the dialog and append its binding; Load and Save
 * then run the list in binding order for one user. The functions hold raw control pointers, so
 * they may run only while the controls exist. Focus handlers can outlive the binder, so they share
 * a flag that its destructor clears.
 */
#include "settingslib/UserValueBinder.h"

#include "common/LanguageManager.h"
#include "common/Prompts.h"
#include "common/TextHelpers.h"
#include "common/VXSetting.h"
#include "platform/GuardedCall.h"
#include "settingslib/BtnAttributeFunctions.h"
#include "widgets/ButtonST.h"
#include "widgets/DialogTranslator.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <memory>

namespace {

constexpr int kNumberWarningText = 23000;
constexpr int kWarningCaptionText = 23001;

// Returns the widget it was given, so a control can be created and named in one expression. The
// decimal id as object name is what findChild looks for.
template <typename Widget>
Widget* named(Widget* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

// A stored value the list cannot show leaves the list unselected.
void select(QComboBox* list, int index)
{
    // Without the blocker, a handler connected to the list would take a load for a choice made by
    // the user.
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

// Belongs to the edit it watches and may therefore live longer than the binder. It holds a share
// of the alive flag, not a pointer to the binder, so the check stays valid after the binder is
// gone.
class FocusOutFilter : public QObject {
public:
    FocusOutFilter(QObject* parent, std::shared_ptr<bool> alive, std::function<void()> fn)
        : QObject(parent), m_alive(std::move(alive)), m_fn(std::move(fn))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && *m_alive)
            GuardedCall("numeric edit left", [&] { m_fn(); });
        // The event is passed on after the handler, so the edit still does its own work on losing
        // the focus.
        return QObject::eventFilter(watched, event);
    }

private:
    std::shared_ptr<bool> m_alive;
    std::function<void()> m_fn;
};

} // namespace

CUserValueBinder::CUserValueBinder(QWidget& dialog) : m_dialog(dialog)
{
}

CUserValueBinder::~CUserValueBinder()
{
    *m_alive = false;
}

void CUserValueBinder::Place(QWidget* control)
{
    // As the parent, the dialog also deletes the control; the binder itself deletes none.
    control->setParent(&m_dialog);
}

void CUserValueBinder::Bind(std::function<void(const CVXSetting&, SettingUserIndex)> load,
                            std::function<void(CVXSetting&, SettingUserIndex)> save)
{
    // The test in force now is copied into the save function, so a later SaveOnlyWhen does not
    // alter bindings already made. Loading is never restricted: a user the test rejects still sees
    // the value, but it is not written back.
    if (m_saveWhen)
        save = [when = m_saveWhen, save = std::move(save)](CVXSetting& s, SettingUserIndex u) {
            if (when(u))
                save(s, u);
        };
    m_bindings.push_back({std::move(load), std::move(save)});
}

void CUserValueBinder::Load(const CVXSetting& setting, SettingUserIndex user) const
{
    for (const Binding& b : m_bindings)
        b.load(setting, user);
}

void CUserValueBinder::Save(CVXSetting& setting, SettingUserIndex user) const
{
    for (const Binding& b : m_bindings)
        b.save(setting, user);
}

QCheckBox* CUserValueBinder::Check(int id, const QString& text, VxValue key)
{
    auto* box = named(new QCheckBox(text), id);
    // The control id serves as the text id for translation too.
    CDialogTranslator::SetTextId(box, id);
    Place(box);
    Bind([=](const CVXSetting& s, SettingUserIndex u) { box->setChecked(s.GetFlag(key, u)); },
         [=](CVXSetting& s, SettingUserIndex u) { s.SetFlag(key, box->isChecked(), u); });
    return box;
}

QCheckBox* CUserValueBinder::CheckOption(int id, const QString& text, int option)
{
    auto* box = named(new QCheckBox(text), id);
    CDialogTranslator::SetTextId(box, id);
    Place(box);
    Bind([=](const CVXSetting& s, SettingUserIndex u) { box->setChecked(s.GetUserOptionBool(option, u, false)); },
         [=](CVXSetting& s, SettingUserIndex u) { s.SetUserOptionBool(option, u, box->isChecked()); });
    return box;
}

QComboBox* CUserValueBinder::Choice(int id, const QStringList& entries, VxValue key)
{
    auto* list = named(new QComboBox, id);
    list->addItems(entries);
    Place(list);
    // An unselected list keeps what was stored.
    Bind([=](const CVXSetting& s, SettingUserIndex u) { select(list, s.GetInt(key, u)); },
         [=](CVXSetting& s, SettingUserIndex u) {
             if (list->currentIndex() >= 0)
                 s.SetInt(key, list->currentIndex(), u);
         });
    return list;
}

QComboBox* CUserValueBinder::ChoiceOption(int id, const QStringList& entries, int option)
{
    auto* list = named(new QComboBox, id);
    list->addItems(entries);
    Place(list);
    Bind([=](const CVXSetting& s, SettingUserIndex u) { select(list, s.GetUserOptionInt(option, u, 0)); },
         [=](CVXSetting& s, SettingUserIndex u) {
             if (list->currentIndex() >= 0)
                 s.SetUserOptionInt(option, u, list->currentIndex());
         });
    return list;
}

QButtonGroup* CUserValueBinder::Radios(const QList<Radio>& radios, VxValue key)
{
    auto* group = new QButtonGroup(&m_dialog);
    // The stored value is the radio's position in the list, not its control id: the third entry is
    // stored as 2, whatever its id. Reordering the list therefore changes what stored values mean.
    for (int value = 0; value < radios.size(); ++value) {
        auto* radio = named(new QRadioButton(radios[value].second), radios[value].first);
        CDialogTranslator::SetTextId(radio, radios[value].first);
        group->addButton(radio, value);
        Place(radio);
    }
    Bind([=](const CVXSetting& s, SettingUserIndex u) {
             // A stored value without a matching radio gives null here and leaves the selection as
             // it was.
             if (QAbstractButton* radio = group->button(s.GetInt(key, u)))
                 radio->setChecked(true);
         },
         [=](CVXSetting& s, SettingUserIndex u) {
             // With no radio checked the id is -1, and the stored value is kept.
             if (group->checkedId() >= 0)
                 s.SetInt(key, group->checkedId(), u);
         });
    return group;
}

CButtonST* CUserValueBinder::NewAttrButton(int id, const QString& text, int mode)
{
    auto* button = named(new CButtonST, id);
    button->setText(text);
    CDialogTranslator::SetTextId(button, id);
    button->setIcon(QIcon(QStringLiteral(":/zentabo/icon8022.png")));
    button->setIconSize(QSize(16, 16));
    Place(button);
    // The handler uses the binder through this, so the binder has to exist as long as the button
    // can be clicked. m_afterPick is read at the click, so SetAfterPick also works for buttons
    // made before it was called.
    QObject::connect(button, &QPushButton::clicked, &m_dialog, [this, button, mode] {
        GuardedCall("attribute pick", [&] {
            if (CBtnAttributeFunctions::PickButtonAttr(*button, 0, mode) && m_afterPick)
                m_afterPick(*button);
        });
    });
    return button;
}

// Palette entries can share a colour, so a button read back may name
// another entry than the one stored: an attribute whose colours were not
// changed is saved as it was loaded.
void CUserValueBinder::BindAttr(CButtonST* button, std::function<int(const CVXSetting&, SettingUserIndex)> read,
                                std::function<void(CVXSetting&, SettingUserIndex, int)> write)
{
    struct Loaded {
        int stored = -1;
        int shown = -1;
    };
    // Load and save are separate functions, so the pair is shared: what the load notes down is
    // what the save compares with.
    auto loaded = std::make_shared<Loaded>();
    Bind(
        [=](const CVXSetting& s, SettingUserIndex u) {
            loaded->stored = read(s, u);
            CBtnAttributeFunctions::SetButtonAttr(*button, loaded->stored);
            // Read back at once, because the attribute the button reports may differ from the one
            // just set.
            loaded->shown = CBtnAttributeFunctions::GetButtonAttr(*button);
        },
        [=](CVXSetting& s, SettingUserIndex u) {
            const int shown = CBtnAttributeFunctions::GetButtonAttr(*button);
            // If entries 3 and 7 share their colours, a stored 7 may read back as 3. While the
            // button still reads 3, the 7 is written; after a pick that reads 5, the 5 is written.
            write(s, u, shown == loaded->shown ? loaded->stored : shown);
        });
}

CButtonST* CUserValueBinder::Attr(int id, const QString& text, VxValue key, int mode)
{
    CButtonST* button = NewAttrButton(id, text, mode);
    BindAttr(
        button, [key](const CVXSetting& s, SettingUserIndex u) { return s.GetInt(key, u); },
        [key](CVXSetting& s, SettingUserIndex u, int attr) { s.SetInt(key, attr, u); });
    return button;
}

CButtonST* CUserValueBinder::AttrOption(int id, const QString& text, int option)
{
    CButtonST* button = NewAttrButton(id, text, 0);
    BindAttr(
        button, [option](const CVXSetting& s, SettingUserIndex u) { return s.GetUserOptionInt(option, u, 0); },
        [option](CVXSetting& s, SettingUserIndex u, int attr) { s.SetUserOptionInt(option, u, attr); });
    return button;
}

QLineEdit* CUserValueBinder::NewEdit(int id)
{
    auto* edit = named(new QLineEdit, id);
    Place(edit);
    return edit;
}

QLineEdit* CUserValueBinder::Text(int id, VxValue key)
{
    QLineEdit* edit = NewEdit(id);
    Bind([=](const CVXSetting& s, SettingUserIndex u) { edit->setText(s.GetText(key, u)); },
         [=](CVXSetting& s, SettingUserIndex u) { s.SetText(key, edit->text(), u); });
    return edit;
}

QLineEdit* CUserValueBinder::Number(int id, VxValue key)
{
    // Neither loading nor saving warns about a bad number. A dialog that wants the warning calls
    // WarnWhenLeftInvalid with the returned edit.
    QLineEdit* edit = NewEdit(id);
    Bind([=](const CVXSetting& s, SettingUserIndex u) { edit->setText(QString::number(s.GetInt(key, u))); },
         [=](CVXSetting& s, SettingUserIndex u) { s.SetInt(key, TextToInt(edit->text(), 0), u); });
    return edit;
}

QLineEdit* CUserValueBinder::NumberOption(int id, int option)
{
    QLineEdit* edit = NewEdit(id);
    Bind([=](const CVXSetting& s, SettingUserIndex u) {
             edit->setText(QString::number(s.GetUserOptionInt(option, u, 0)));
         },
         [=](CVXSetting& s, SettingUserIndex u) { s.SetUserOptionInt(option, u, TextToInt(edit->text(), 0)); });
    return edit;
}

QLineEdit* CUserValueBinder::Character(int id, VxValue key)
{
    QLineEdit* edit = NewEdit(id);
    Bind([=](const CVXSetting& s, SettingUserIndex u) {
             const int code = s.GetInt(key, u);
             // Code 65 shows as "A"; zero and negative codes show as an empty text, which saves as
             // 0.
             edit->setText(code > 0 ? QString(QChar(code)) : QString());
         },
         [=](CVXSetting& s, SettingUserIndex u) {
             // Only the first UTF-16 unit is stored, so "AB" saves as 65. The empty test has to
             // come first, as at(0) needs a character.
             s.SetInt(key, edit->text().isEmpty() ? 0 : edit->text().at(0).unicode(), u);
         });
    return edit;
}

void CUserValueBinder::WarnInvalidNumber()
{
    const CLanguageManager& texts = CLanguageManager::GetInstance();
    IPrompts::current().Ask(texts.GetText(kNumberWarningText), texts.GetText(kWarningCaptionText),
                            IPrompts::Buttons::Ok, IPrompts::Icon::Warning);
}

bool CUserValueBinder::WarnUnlessNumber(const QString& text)
{
    // Only a result of 1 passes as a number; any other result brings up the warning.
    if (CheckNumberText(text) == 1)
        return false;
    WarnInvalidNumber();
    return true;
}

void CUserValueBinder::WarnWhenLeftInvalid(QLineEdit* edit)
{
    // Capturing the bare pointer works because the filter holding this function is a child of the
    // edit and goes with it.
    OnFocusOut(edit, [edit] { WarnUnlessNumber(edit->text()); });
}

void CUserValueBinder::OnFocusOut(QLineEdit* edit, std::function<void()> fn)
{
    // Each call installs a further filter, so handlers on one edit add up instead of replacing
    // each other. The edit owns the filter and deletes it.
    edit->installEventFilter(new FocusOutFilter(edit, m_alive, std::move(fn)));
}
