#pragma once

#include <functional>

class QDialog;
class QDialogButtonBox;
class QLineEdit;

// OK (named "1") runs onOk, which decides whether the dialog ends; Cancel
// (named "2") rejects.
QDialogButtonBox* OkCancelButtons(QDialog* dialog, const char* where, std::function<void()> onOk);
// A password field named by its control id.
QLineEdit* PasswordEdit(int id);
