#pragma once

#include <QDialog>

class QLineEdit;

// "Change Password": the password of "admin", after its old one.
class CDlgChgPwd : public QDialog {
    Q_OBJECT
public:
    static constexpr int kOldId = 1107;
    static constexpr int kNewId = 1108;
    static constexpr int kConfirmId = 1109;

    explicit CDlgChgPwd(QWidget* parent = nullptr);

    // Ends with OK only after a successful change; otherwise says why and
    // stays open.
    void OnOK();

private:
    QLineEdit* m_old;
    QLineEdit* m_new;
    QLineEdit* m_confirm;
};
