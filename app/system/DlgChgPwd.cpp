/*
 * Changes the default user's password from three masked fields. OnOK runs its checks from the
 * cheapest to the store itself, and the first one that fails shows its message and returns, so
 * accept is reached only after the change.
 */
#include "app/system/DlgChgPwd.h"

#include "app/system/DialogButtons.h"
#include "app/system/PasswordMessages.h"
#include "app/system/UsersManager.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

CDlgChgPwd::CDlgChgPwd(QWidget* parent)
    : QDialog(parent)
    , m_old(PasswordEdit(kOldId))
    , m_new(PasswordEdit(kNewId))
    , m_confirm(PasswordEdit(kConfirmId))
{
    setWindowTitle(QStringLiteral("Change Password"));
    auto* buttons = OkCancelButtons(this, "change password: OK", [this] { OnOK(); });

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Old Password"), m_old);
    form->addRow(QStringLiteral("New Password"), m_new);
    form->addRow(QStringLiteral("Confirm new password:"), m_confirm);
    form->addRow(buttons);
}

void CDlgChgPwd::OnOK()
{
    // Compared before the users store is touched, so a typing slip is reported even when the old
    // password is wrong too.
    if (m_new->text() != m_confirm->text()) {
        PasswordMessages::Tell(PasswordMessages::AgainText());
        return;
    }
    // An empty password would leave the login unchecked.
    if (m_new->text().isEmpty()) {
        PasswordMessages::Tell(PasswordMessages::EmptyText());
        return;
    }
    CUsersManager users;
    const QString admin = users.GetDefaultUserName();
    // Checked separately from the change so that a wrong old password gets its own message, apart
    // from a change that fails.
    if (!users.CheckUser(admin, m_old->text())) {
        PasswordMessages::Tell(PasswordMessages::WrongText());
        return;
    }
    if (!users.ChangePassword(admin, m_old->text(), m_new->text())) {
        PasswordMessages::Tell(PasswordMessages::FailedText());
        return;
    }
    accept();
}
