/*
 * Edits the general settings: order source, folders, start options, default station and language.
 * The constructor only builds and wires the widgets; OnInitPage fills them from the settings
 * object, Validate checks the port, and OnOK writes the fields back. The language is not read from
 * its combo box on OK but from m_lanFN, which OnInitPage sets and OnLanguageChosen changes. The
 * entries of that combo box and m_languageFiles share their indexes.
 */
#include "app/system/PropSysGeneral.h"

#include "common/FilePicker.h"
#include "common/FolderHelpers.h"
#include "common/Log.h"
#include "common/Prompts.h"
#include "common/SysSetting.h"
#include "common/TextHelpers.h"
#include "common/XML.h"
#include "platform/GuardedCall.h"
#include "widgets/FolderEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A relative path, so the language files are looked up under the current working directory.
const QString kLanguageFolder = QStringLiteral("Language");
constexpr int kMaxPort = 65535;

QCheckBox* check(int id, const QString& text)
{
    return CSysPropPage::Named(new QCheckBox(text), id);
}

// The "Name" of a language file; empty for a file that is no language file.
QString languageName(const QString& fileName)
{
    CXML xml;
    QString name;
    if (xml.Open(kLanguageFolder + u'/' + fileName, QStringLiteral("Language")))
        xml.GetValue(QStringLiteral("Name"), name);
    return name;
}

// A name passes only when MakeSafeFileName has nothing to change in it.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && MakeSafeFileName(name) == name;
}

} // namespace

CPropSysGeneral::CPropSysGeneral(QWidget* parent)
    : CSysPropPage(kCaptionTextId, parent)
    , m_files(Named(new QRadioButton(QStringLiteral("Files:")), 1401))
    , m_tcp(Named(new QRadioButton(QStringLiteral("TCP/IP port")), 1008))
    , m_dbPath(Named(new QLineEdit, 1109))
    , m_port(Named(new QLineEdit(QString::number(kDefaultPort)), 1110))
    , m_msgPath(Named(new QLineEdit, 1107))
    , m_notifyPath(Named(new QLineEdit, 1108))
    , m_defaultStation(Named(new QComboBox, 1403))
    , m_autoRun(check(31010, QStringLiteral("Auto Run after application started")))
    , m_swIcon(check(31011, QStringLiteral("Show Icon on system tray")))
    , m_minSt(check(31012, QStringLiteral("Minimize starting")))
    , m_rcrD(check(31013, QStringLiteral("Restore previous session order data at start")))
    , m_showPass(check(31014, QStringLiteral("Always prompt for password")))
    , m_singleInstance(check(1402, QStringLiteral("Single instance")))
    , m_language(Named(new QComboBox, 1385))
    , m_languageFile(Named(new QLabel, 1386))
{
    // The folder edits with their browse buttons; each row's caption (a
    // radio button for the order source) names its edit.
    auto* grid = new QFormLayout;
    // Builds one folder row: the edit, its "..." button and the focus check. The port edit does
    // not go through here, so it gets neither a folder picker nor the check.
    auto browse = [this](QLineEdit* edit, int id, const QString& title) {
        auto* button = Named(new QPushButton(QStringLiteral("...")), id);
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(button);
        // The edit and the title are captured by value because the connection outlives this call;
        // the inner lambda may use references since it is only needed during the click.
        connect(button, &QPushButton::clicked, this,
                [=, this] { GuardedCall("system settings: browse", [&] { OnBrowse(edit, title); }); });
        // Lets eventFilter see when the edit loses the focus.
        edit->installEventFilter(this);
        return row;
    };
    grid->addRow(m_files, browse(m_dbPath, 1016, QStringLiteral("Select XML folder:")));
    grid->addRow(m_tcp, m_port);
    const auto caption = [](int id, const QString& text, QWidget* buddy) {
        auto* label = Named(new QLabel(text), id);
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(buddy);
        return label;
    };
    grid->addRow(caption(31003, QStringLiteral("Order Status folder:"), m_msgPath),
                 browse(m_msgPath, 1164, QStringLiteral("Select Order Status folder:")));
    grid->addRow(caption(31004, QStringLiteral("Bump Notification Folder:"), m_notifyPath),
                 browse(m_notifyPath, 1382, QStringLiteral("Select bump notification folder:")));

    auto* station = Named(new QGroupBox(QStringLiteral("Default Station")), 31005);
    (new QVBoxLayout(station))->addWidget(m_defaultStation);

    auto* language = new QGridLayout;
    auto* languageCaption = new QLabel(QStringLiteral("GUI Language:"));
    languageCaption->setBuddy(m_language);
    language->addWidget(languageCaption, 0, 0);
    language->addWidget(m_language, 0, 1);
    language->addWidget(new QLabel(QStringLiteral("Language file:")), 1, 0);
    language->addWidget(m_languageFile, 1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(station);
    for (QCheckBox* box : {m_autoRun, m_swIcon, m_minSt, m_rcrD, m_showPass, m_singleInstance})
        layout->addWidget(box);
    layout->addLayout(language);
    layout->addStretch();

    // activated comes only from a choice by the user, not from setCurrentIndex, so filling the
    // list in LoadLanguages does not bring up the restart message.
    connect(m_language, &QComboBox::activated, this,
            [this](int index) { GuardedCall("system settings: language", [&] { OnLanguageChosen(index); }); });
}

QString CPropSysGeneral::RestartText()
{
    return QStringLiteral("Your language file have been changed,\n\rthis needs to restart this application!");
}

void CPropSysGeneral::OnInitPage()
{
    // Read once and sorted by name; LoadLanguages and OnLanguageChosen both index into this list.
    m_languageFiles = QDir(kLanguageFolder).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    // "None" takes index 0, so station n stands at index n + 1.
    m_defaultStation->addItem(QStringLiteral("None"));
    for (int station = 0; station < kStationCount; ++station)
        m_defaultStation->addItem(QString::number(station));

    // Without a settings object the widgets keep what the constructor gave them, such as the
    // default port.
    if (CSysSetting* setting = Setting()) {
        (setting->GetDsType() == 1 ? m_tcp : m_files)->setChecked(true);
        m_dbPath->setText(setting->GetDBPath());
        m_port->setText(QString::number(setting->GetDsTcpPort()));
        m_msgPath->setText(setting->GetMsgPath());
        m_notifyPath->setText(setting->GetNotifyPath());
        m_autoRun->setChecked(setting->GetAutoRun());
        m_swIcon->setChecked(setting->GetSwIcon());
        m_minSt->setChecked(setting->GetMinSt());
        m_rcrD->setChecked(setting->GetRcrD());
        m_showPass->setChecked(setting->GetShowPass());
        m_singleInstance->setChecked(setting->GetOptionBool(SysOptSgleInt, false));
        // A station outside the list selects nothing, and OK stores "None".
        const int station = setting->GetOption(SysOptDefSt, -1);
        // A stored -1 gives index 0, "None", and station 3 gives index 4. With -2 or kStationCount
        // the index is -1, no selection.
        m_defaultStation->setCurrentIndex(station >= -1 && station < kStationCount ? station + 1 : -1);
        // A name that is not a plain file name is logged and emptied, and OnOK then stores the
        // empty name.
        m_lanFN = setting->GetLanFN();
        if (!m_lanFN.isEmpty() && !isPlainFileName(m_lanFN)) {
            theLog.WriteError(QStringLiteral("language file name refused: ") + m_lanFN);
            m_lanFN.clear();
        }
        m_languageFile->setText(m_lanFN);
    }
    // Needs both m_languageFiles and the checked m_lanFN, so it comes last.
    LoadLanguages();
}

void CPropSysGeneral::LoadLanguages()
{
    m_language->clear();
    for (const QString& file : m_languageFiles) {
        // A file without a readable name still gets its entry, though an empty one; leaving it out
        // would shift the later entries against m_languageFiles.
        m_language->addItem(languageName(file));
        if (file == m_lanFN)
            m_language->setCurrentIndex(m_language->count() - 1);
    }
    // Qt makes the first item added to an empty combo box current, so without this the first
    // language would look chosen although the stored file is not in the list.
    if (!m_languageFiles.contains(m_lanFN))
        m_language->setCurrentIndex(-1);
}

void CPropSysGeneral::OnBrowse(QLineEdit* edit, const QString& title)
{
    const std::optional<QString> folder = IFilePicker::current().PickFolder(title, edit->text());
    if (folder)
        edit->setText(*folder);
}

void CPropSysGeneral::OnLanguageChosen(int index)
{
    // Guards the list access below against -1 and against an index past the end.
    if (index < 0 || index >= m_languageFiles.size())
        return;
    const QString file = m_languageFiles[index];
    // Choosing the current language again changes nothing, so no restart is announced.
    if (file == m_lanFN)
        return;
    IPrompts::current().Tell(RestartText(), QCoreApplication::applicationName(), IPrompts::Icon::None);
    // Only remembered here; the settings object gets the name in OnOK, so cancelling the sheet
    // drops the choice.
    m_lanFN = file;
    m_languageFile->setText(m_lanFN);
}

bool CPropSysGeneral::eventFilter(QObject* watched, QEvent* event)
{
    // The check runs on leaving the edit, not on each key, since a half-typed path seldom names a
    // folder. The event is then passed on to the base class, so the edit still handles its focus
    // loss.
    if (event->type() == QEvent::FocusOut) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            CheckOnLeave("system settings: folder check", [edit] { CheckFolderEdit(*edit); });
    }
    return CSysPropPage::eventFilter(watched, event);
}

int CPropSysGeneral::Port() const
{
    // kDefaultPort is handed over as the fallback value. Validate and OnOK both read the port
    // through here, so the number checked is the number stored.
    return TextToInt(m_port->text(), kDefaultPort);
}

// Accepts 1 to 65535; 0 or 65536 warns at the port edit and returns false, which keeps the sheet
// open on this page. The port is checked even when "Files:" is selected, because OnOK stores it in
// either case.
bool CPropSysGeneral::Validate()
{
    // A port the listener could never open is not stored.
    if (Port() >= 1 && Port() <= kMaxPort)
        return true;
    WarnNumber(m_port);
    return false;
}

// The sheet calls this only for an opened page, after all opened pages passed Validate, so the
// widgets hold loaded values and the port is in range.
void CPropSysGeneral::OnOK()
{
    CSysSetting* setting = Setting();
    if (!setting)
        return;
    setting->SetDBPath(m_dbPath->text());
    setting->SetMsgPath(m_msgPath->text());
    setting->SetAutoRun(m_autoRun->isChecked());
    setting->SetShowPass(m_showPass->isChecked());
    setting->SetSwIcon(m_swIcon->isChecked());
    setting->SetMinSt(m_minSt->isChecked());
    setting->SetRcrD(m_rcrD->isChecked());
    setting->SetNotifyPath(m_notifyPath->text());
    setting->SetLanFN(m_lanFN);
    // 1 means the TCP/IP port and 0 the files, matching the test in OnInitPage.
    setting->SetDsType(m_tcp->isChecked() ? 1 : 0);
    setting->SetDsTcpPort(Port());
    setting->SetOptionBool(SysOptSgleInt, m_singleInstance->isChecked());
    // Reverses the shift made in OnInitPage: index 4 stores station 3, while index 0, "None", and
    // -1, no selection, both store -1.
    setting->SetOption(SysOptDefSt, m_defaultStation->currentIndex() <= 0 ? -1 : m_defaultStation->currentIndex() - 1);
}
