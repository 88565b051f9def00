#pragma once

#include <QDialog>

class QLineEdit;

// "Mirvale KDS Login": the password of "admin" before the program starts.
// While no user is stored and no initial password was provisioned it asks
// for a new password twice instead and stores it, so a fresh installation
// is neither locked out nor open with a known password.
class CDlgLogin : public QDialog {
    Q_OBJECT
public:
    static constexpr int kUserNameId = 1107;
    static constexpr int kPasswordId = 1108;
    static constexpr int kConfirmId = 1109;

    explicit CDlgLogin(QWidget* parent = nullptr);

    bool IsFirstPassword() const { return m_confirm != nullptr; }
    // Ends with OK only after a successful check (or a stored first
    // password); a wrong password leaves the dialog open without a message.
    void OnOK();

private:
    void OnFirstPassword();

    QLineEdit* m_userName;
    QLineEdit* m_password;
    QLineEdit* m_confirm = nullptr;
};
