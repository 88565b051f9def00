#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

class CBackupDB;
class CButtonST;
class CCheckedTreeCtrl;
class QLineEdit;
class QTreeWidgetItem;

// "Item Setup": the item filter's categories and, under each, their items as
// a coloured tree. Entries are added and renamed from the text box and
// exchanged with text files; every change goes to the database at once.
class CItemSetup : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 10600;
    static constexpr int kTreeId = 1160;
    static constexpr int kTextId = 1017;
    static constexpr int kAttributeId = 10601;
    static constexpr int kAddCategoryId = 10602;
    static constexpr int kAddItemId = 10603;
    static constexpr int kExportId = 10604;
    static constexpr int kImportId = 10605;
    static constexpr int kUpdateId = 10606;
    static constexpr int kDeleteId = 10607;

    enum LineKind { CategoryLine = 1, ItemLine = 2 };

    explicit CItemSetup(QWidget* parent = nullptr);

    // Not owned; set before the dialog runs.
    void SetDatabase(CBackupDB* database) { m_database = database; }

    // What showing the dialog first does; public so tests can run it unshown.
    void InitDialog();
    void LoadTree();

    void OnSelChanged();
    void OnChangeAttribute();
    void OnAddCategory();
    void OnAddItem();
    void OnUpdateText();
    void OnImportFile();
    void OnExportFile();
    void ImportTextFile(const QString& path);
    // Reads a "Filter" document; nothing of it is applied.
    void ImportXmlFile(const QString& path);

    // A category line gives its background and text index in first and
    // second; an item line its preparation time and factor in hundredths.
    static int ParseTextLine(const QString& line, QString& name, int& first, int& second);
    // An optional "-" and digits only (a lone "-" counts, as 0).
    static bool IsInteger(const QString& text);
    // An integer once every "." is taken out.
    static bool IsNumber(const QString& text);

    QTreeWidgetItem* FindCategory(const QString& name) const;
    static QTreeWidgetItem* FindChild(const QTreeWidgetItem* entry, const QString& name);
    // The new entry; null when the category is there already.
    QTreeWidgetItem* AddCategory(const QString& name, int background, int text);
    void AddItem(const QString& name, QTreeWidgetItem* category, int prepTime, int factor);
    // Dropped when no category of that name is in the tree.
    void AddItemToCategory(const QString& name, const QString& category, int prepTime, int factor);
    void SetCurrentColors(const QColor& background, const QColor& text);

    CCheckedTreeCtrl* Tree() const { return m_tree; }
    CButtonST* ColourButton() const { return m_colour; }
    QLineEdit* TextBox() const { return m_text; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    // The palette indices of the current colours: 0 and 0 for colours the
    // palette lacks, which then stay the tree's own. False in that case.
    bool CurrentIndices(int& background, int& text) const;
    // The colours of a category as the tree shows them.
    void ColourEntry(QTreeWidgetItem* entry, int background, int text, bool own);
    void RefuseName(const QString& name);
    QString CategoryOf(const QTreeWidgetItem* entry) const;

    CBackupDB* m_database = nullptr;
    CCheckedTreeCtrl* m_tree = nullptr;
    CButtonST* m_colour = nullptr;
    QLineEdit* m_text = nullptr;
    bool m_initialised = false;
};
