/*
 * Builds the OK/Cancel row and the password fields that the system dialogs share, with object
 * names by which the widgets can be found.
 */
#include "app/system/DialogButtons.h"

#include "platform/GuardedCall.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

QDialogButtonBox* OkCancelButtons(QDialog* dialog, const char* where, std::function<void()> onOk)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    // The connection keeps only the pointer in where, so the text must live as long as the dialog;
    // a string literal does.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog,
                     [where, onOk = std::move(onOk)] { GuardedCall(where, onOk); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QLineEdit* PasswordEdit(int id)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::number(id));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}
