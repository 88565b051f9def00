#pragma once

#include <QDialog>

class CPicLabel;
class QLabel;
class QLineEdit;

// Edits one order icon: its note and picture file, with a preview and its
// size. Warns when the picture is one a controller cannot show.
class CDlgOrderIconEdit : public QDialog {
public:
    static constexpr int kDialogId = 8055;

    explicit CDlgOrderIconEdit(QWidget* parent = nullptr);

    // Filled before the dialog is shown; read back after OK.
    void SetIndex(const QString& index);
    void SetNote(const QString& note) { m_note = note; }
    void SetFile(const QString& file) { m_file = file; }
    QString GetNote() const { return m_note; }
    QString GetFile() const { return m_file; }

    // What showing the dialog first does; public so tests can run it unshown.
    void InitDialog();
    void OnChooseFile();
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowMembers();

    QLabel* m_indexLabel = nullptr;
    QLineEdit* m_noteEdit = nullptr;
    QLineEdit* m_fileEdit = nullptr;
    QLabel* m_sizeLabel = nullptr;
    CPicLabel* m_preview = nullptr;
    QString m_note;
    QString m_file;
    bool m_initialised = false;
};
