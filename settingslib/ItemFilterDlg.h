#pragma once

#include "common/VXSettingOptionIds.h"
#include "settingslib/CategoryGrid.h"
#include "settingslib/NameProperties.h"
#include "settingslib/ItemsGrid.h"
#include "settingslib/SumNameGrid.h"

#include <QDialog>
#include <QString>

#include <functional>

class CBackupDB;
class CVXSetting;
class QCheckBox;
class QComboBox;
class QTableWidget;
class QTableWidgetItem;

// The item filter of a station: categories, items, summary names and build
// cards in the order database's filter tables. Changes are written at once;
// IsChanged tells whether any was made, however the dialog was closed. OK
// also stores the distribution mode and the summary-translation flag; both
// OK and Cancel rewrite "Filter.xml" in the current folder.
class CItemFilterDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 10700;
    static constexpr int kCategoryGridId = 8024;
    static constexpr int kItemGridId = 8026;
    static constexpr int kSumNameGridId = 8090;
    static constexpr int kCategoryPropertiesId = 8091;
    static constexpr int kCategoryNewId = 8092;
    static constexpr int kCategoryDeleteId = 8093;
    static constexpr int kItemPropertiesId = 8094;
    static constexpr int kItemNewId = 8095;
    static constexpr int kItemDeleteId = 8096;
    static constexpr int kSumNamePropertiesId = 8097;
    static constexpr int kSumNameNewId = 8098;
    static constexpr int kSumNameDeleteId = 8099;
    static constexpr int kModeId = 8042;
    static constexpr int kLoadTextId = 8101;
    static constexpr int kOutputTextId = 8102;
    static constexpr int kLoadXmlId = 8084;
    static constexpr int kSumTranslationId = 10705;
    static constexpr int kItemSetupId = 10703;
    // The station option that turns summary translation on.
    static constexpr int kSumTranslationOption = kOptionEnSmTs;

    explicit CItemFilterDlg(QWidget* parent = nullptr);
    ~CItemFilterDlg() override;

    void SetStation(int station) { m_station = station; }
    // Not owned; may be closed.
    void SetDatabase(CBackupDB* database) { m_database = database; }
    // 0 VX7100, 1 Kitchen_tNode, 2 VX4200.
    void SetDeviceType(int deviceType) { m_deviceType = deviceType; }
    void SetStationAddress(const QString& address, int port)
    {
        m_address = address;
        m_port = port;
    }
    // Not owned; without one the summary-translation box is hidden.
    void SetStationSetting(CVXSetting* setting) { m_setting = setting; }

    bool IsChanged() const { return m_changed; }

    // What showing the dialog first does; public so tests can run it unshown.
    void InitDialog();
    void LoadCategories();
    void LoadItems(const QString& category, bool force);
    void LoadSumNames(const QString& item);
    // Warns when the row's primary and secondary lists are the same.
    void CheckStationsDiffer(const CFilterGrid& grid, int row);
    // The build-card cell's button: the new cell text.
    QString OnBuildCardButton(int row, int column, const QString& text);
    // "Filter.xml" in the current folder, from the whole filter.
    void SaveFilterFile();

    // The buttons.
    void OnCategoryProperties();
    void OnCategoryNew();
    void OnCategoryDelete();
    void OnItemProperties();
    void OnItemNew();
    void OnItemDelete();
    void OnSumNameProperties();
    void OnSumNameNew();
    void OnSumNameDelete();
    void OnLoadTextFile();
    void OnOutputTextFile();
    void OnLoadXmlFile();
    void OnItemSetup();

    void accept() override;
    void reject() override;

    CCategoryGrid& CategoryGrid() { return m_categoryGrid; }
    CItemsGrid& ItemsGrid() { return m_itemsGrid; }
    CSumNameGrid& SumNameGrid() { return m_sumNameGrid; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ConnectGrid(QTableWidget* grid);
    void OnCellEdited(QTableWidgetItem* cell);
    void OnCurrentCellChanged(QTableWidget* grid, int row, int column);
    // What an edit of a row and column (counted as the grids count them)
    // writes; false when the database refused it.
    bool StoreCategoryCell(int row, int column);
    bool StoreItemCell(int row, int column);
    bool StoreSumNameCell(int row, int column);
    // The cell rewritten as the number stored.
    float StoreMinutes(CFilterGrid& grid, int row, int column);
    // A failed database action: told, and the grid shown again as the file
    // holds it once the current event is done.
    void ReportFailure(const QString& what, const std::function<void()>& reload);
    // Runs one database action; false when it answered false or threw.
    bool Run(const char* where, const std::function<bool()>& action);
    // A button's database action, the grid it changed shown afresh, and a
    // failure told.
    void StoreAndReload(const char* where, const QString& name, const std::function<bool()>& store,
                        const std::function<void()>& reload);
    // The name dialog; false when cancelled.
    bool AskName(const QString& name, NameKind kind, CBackupDB* database, QString& newName,
                 int* background = nullptr, int* foreground = nullptr);
    void ReloadKeepingFocus(CFilterGrid& grid, const std::function<void()>& reload);
    void ReloadCategories();
    void ReloadItems();
    void ReloadSumNames();
    // A file chosen with the current folder kept; empty when none.
    QString PickFile(bool save, const QString& filter, const QString& suffix);

    int m_mode = -1;
    CCategoryGrid m_categoryGrid;
    CItemsGrid m_itemsGrid;
    CSumNameGrid m_sumNameGrid;
    CBackupDB* m_database = nullptr;
    CVXSetting* m_setting = nullptr;
    QString m_address;
    int m_port = -1;
    int m_deviceType = -1;
    int m_station = -1;
    QString m_buildCardFolder;
    QString m_trainingFolder;
    bool m_changed = false;
    bool m_initialised = false;
    // Set while the dialog itself fills cells, whose changes are no edits.
    int m_filling = 0;

    QComboBox* m_modeList = nullptr;
    QCheckBox* m_sumTranslation = nullptr;
};
