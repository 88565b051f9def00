/*
 * Lets the user edit the stored statistics values in a CStatisticFields widget and writes them
 * back on OK. The constructor builds the dialog and fills the fields through LoadSettings, so they
 * show the stored values before the first show. No settings object is kept in between: OnOK loads
 * a new one, lays the fields over it and saves it.
 */
#include "app/statistics/StatisticSettingDlg.h"

#include "app/statistics/StatisticFields.h"
#include "common/FilePicker.h"
#include "common/Prompts.h"
#include "common/SysSetting.h"
#include "common/TextIds.h"
#include "platform/GuardedCall.h"
#include "widgets/DialogTranslator.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text(LanguageTextId id)
{
    return CLanguageManager::GetInstance().FormatOrBuiltIn(id, {});
}

} // namespace

CStatisticSettingDlg::CStatisticSettingDlg(QWidget* parent)
    : QDialog(parent),
      m_fields(new CStatisticFields({30801, 30802, 30803, 30804, 30811, 30805, 30807, 30809, 30806, 30808, 30810}))
{
    setWindowTitle(text(30800));
    auto* browse = new QPushButton(QStringLiteral("..."));
    browse->setObjectName(QStringLiteral("browse"));
    m_fields->AddFolderButton(browse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fields);
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this,
            [this] { GuardedCall("statistic settings: browse", [this] { OnBrowse(); }); });
    connect(buttons, &QDialogButtonBox::accepted, this,
            [this] { GuardedCall("statistic settings: OK", [this] { OnOK(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    LoadSettings();
    // Comes last, when all widgets already hang under this dialog through its layout and their
    // texts are set.
    CDialogTranslator().TranslateDialog(this);
}

void CStatisticSettingDlg::LoadSettings()
{
    CSysSetting setting;
    setting.LoadStatistics();
    m_fields->Load(setting);
}

void CStatisticSettingDlg::OnBrowse()
{
    // With no folder returned the field keeps its text.
    const std::optional<QString> folder = IFilePicker::current().PickFolder(text(30850), m_fields->GetFolder());
    if (folder)
        m_fields->SetFolder(*folder);
}

void CStatisticSettingDlg::OnOK()
{
    CSysSetting setting;
    // Store leaves the switch and the format alone, so they must be loaded first to keep their
    // stored values in the object that is saved.
    setting.LoadStatistics();
    m_fields->Store(setting);
    if (!setting.SaveStatistics()) {
        IPrompts::current().Tell(QStringLiteral("The statistics settings could not be saved."), text(kTextWarningCaption),
                                 IPrompts::Icon::Warning);
        return;
    }
    accept();
}
