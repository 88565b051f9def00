/*
 * Gives the settings pages their shared life cycle: load once, then translate, with a number
 * warning and a guarded check for fields being left. Derived pages supply the loading and the
 * storing.
 */
#include "app/system/SysPropPage.h"

#include "common/LanguageManager.h"
#include "common/Prompts.h"
#include "common/TextIds.h"
#include "platform/GuardedCall.h"
#include "widgets/DialogTranslator.h"

#include <QLineEdit>
#include <QScopeGuard>

CSysPropPage::CSysPropPage(int templateId, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QString::number(templateId));
}

void CSysPropPage::EnsureInitialized()
{
    if (m_opened)
        return;
    // Set before loading, so a nested call cannot load the page twice.
    m_opened = true;
    OnInitPage();
    CDialogTranslator().TranslateDialog(this);
}

void CSysPropPage::WarnNumber(QLineEdit* field)
{
    const CLanguageManager& table = CLanguageManager::GetInstance();
    IPrompts::current().Tell(table.FormatOrBuiltIn(kTextNumberWarning, {}), table.FormatOrBuiltIn(kTextWarningCaption, {}),
                             IPrompts::Icon::Warning);
    if (field)
        field->setFocus();
}

void CSysPropPage::CheckOnLeave(const char* where, const std::function<void()>& check)
{
    if (m_checking)
        return;
    m_checking = true;
    // Clears the flag on every way out, exceptions included; otherwise later checks would be
    // skipped.
    const auto done = qScopeGuard([this] { m_checking = false; });
    GuardedCall(where, check);
}
