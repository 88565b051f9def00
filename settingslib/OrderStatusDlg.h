#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;

// Renames the five order statuses that every station shares. The dialog
// reads the names from the settings file and OK writes them back at once,
// whatever later happens to the sheet that opened it.
class COrderStatusDlg : public QDialog {
public:
    static constexpr int kDialogId = 11000;
    static constexpr int kStatusCount = 5;
    // The edits of status 0 to 4.
    static constexpr int kEditIds[kStatusCount] = {1107, 1108, 1109, 1110, 1267};

    explicit COrderStatusDlg(QWidget* parent = nullptr);

    // The names in the edits, status 0 first.
    QStringList GetNames() const;

    // What showing the dialog first does; public so tests can run it unshown.
    void InitDialog();
    // Stays open when the names could not be saved.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_edits[kStatusCount] = {};
    bool m_initialised = false;
};
