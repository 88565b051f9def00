/*
 * Asks for the default user's password, or for a new one typed twice when the users store needs a
 * first password. The constructor decides between the two once and records it by creating
 * m_confirm or leaving it null; OnOK follows that choice through IsFirstPassword. Both ways end in
 * accept only on success.
 */
#include "app/system/DlgLogin.h"

#include "app/system/DialogButtons.h"
#include "app/system/PasswordMessages.h"
#include "app/system/UsersManager.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CDlgLogin::CDlgLogin(QWidget* parent)
    : QDialog(parent)
    , m_userName(new QLineEdit(CUsersManager().GetDefaultUserName()))
    , m_password(PasswordEdit(kPasswordId))
{
    setWindowTitle(QStringLiteral("Mirvale KDS Login"));
    m_userName->setObjectName(QString::number(kUserNameId));
    // Read-only, so the name given to CheckUser and SetUser stays the default user.
    m_userName->setReadOnly(true);

    auto* banner = new QLabel(QStringLiteral("Mirvale KDS"));
    banner->setObjectName(QStringLiteral("209"));
    banner->setAlignment(Qt::AlignCenter);
    QFont bannerFont = banner->font();
    bannerFont.setPointSize(bannerFont.pointSize() * 2);
    bannerFont.setBold(true);
    banner->setFont(bannerFont);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User Name:"), m_userName);
    // The same m_password field serves both modes, only its caption differs. The confirm field
    // must be created in this branch alone, since its presence is what selects OnFirstPassword
    // later.
    if (CUsersManager().NeedsFirstPassword()) {
        m_confirm = PasswordEdit(kConfirmId);
        form->addRow(QStringLiteral("New Password:"), m_password);
        form->addRow(QStringLiteral("Confirm new password:"), m_confirm);
    } else {
        form->addRow(QStringLiteral("Password:"), m_password);
    }

    auto* buttons = OkCancelButtons(this, "login: OK", [this] { OnOK(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The name cannot be edited, so typing starts in the password field.
    m_password->setFocus();
}

void CDlgLogin::OnOK()
{
    if (IsFirstPassword()) {
        OnFirstPassword();
        return;
    }
    if (CUsersManager().CheckUser(m_userName->text(), m_password->text()))
        accept();
}

// Runs only when m_confirm exists; it is read here without a null check.
void CDlgLogin::OnFirstPassword()
{
    // An empty first password would be a known one.
    if (m_password->text() != m_confirm->text() || m_password->text().isEmpty()) {
        PasswordMessages::Tell(PasswordMessages::AgainText());
        return;
    }
    if (!CUsersManager().SetUser(m_userName->text(), m_password->text())) {
        PasswordMessages::Tell(PasswordMessages::FailedText());
        return;
    }
    accept();
}
