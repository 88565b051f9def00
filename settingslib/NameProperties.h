#pragma once

#include <QDialog>
#include <QString>

class CBackupDB;
class CButtonST;
class QLabel;
class QLineEdit;
class QPushButton;

// What a name stands for in the item filter dialog.
enum class NameKind { Category = 0, Item = 1, SumName = 2, None = 3 };

// "Name Properties": the name of a new or existing category, item or
// summary name and, for a category, its colours on the Attribute button.
// OK stays disabled while the name is empty or blank.
class CNameProperties : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 8051;
    static constexpr int kNameEditId = 1125;
    static constexpr int kAttributeId = 8084;

    explicit CNameProperties(QWidget* parent = nullptr);

    // The database (not owned) is read only for a category's colours.
    // Returns the dialog's result.
    int Run(const QString& name, NameKind kind, CBackupDB* database);

    QString GetName() const { return m_name; }
    // The palette indices of the Attribute button's colours.
    int GetBackground() const;
    int GetForeground() const;

    // What showing the dialog first does; public so tests can run it unshown.
    void InitDialog();
    void accept() override;

    CButtonST* AttributeButton() const { return m_attribute; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateOk();

    NameKind m_kind = NameKind::None;
    QString m_initialName;
    QString m_name;
    CBackupDB* m_database = nullptr;
    QLineEdit* m_edit = nullptr;
    CButtonST* m_attribute = nullptr;
    QLabel* m_attributeCaption = nullptr;
    QPushButton* m_ok = nullptr;
    bool m_initialised = false;
};
