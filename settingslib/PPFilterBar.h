#pragma once

#include "settingslib/FilterViewGrid.h"
#include "settingslib/SheetPage.h"

#include <array>

class CBackupDB;
class CButtonST;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The filters and status bar page: the station's status line (a text for
// each situation, its colours, hiding it), where item colours come from, a
// few station options, and a read-only overview of the item filter with the
// way into the item filter dialog. The sheet hears of every visit to that
// dialog, changed or not.
class CPPFilterBar : public CSheetPage {
    Q_OBJECT
public:
    static constexpr int kPageId = 11200;
    static constexpr int kStateCount = 5;

    explicit CPPFilterBar(QWidget* parent = nullptr);

    void SetDatabase(CBackupDB* database) { m_database = database; }
    CBackupDB* GetDatabase() const { return m_database; }
    // Taken whether or not the page is open.
    void SetDeviceType(int deviceType) { m_deviceType = deviceType; }
    int GetDeviceType() const { return m_deviceType; }

    void FillFilterView();
    void SaveToSetting();
    void OnOK() override { SaveToSetting(); }

    CFilterViewGrid& FilterView() { return m_view; }

Q_SIGNALS:
    void filterEdited();

protected:
    void OnInitDialog() override;

private:
    void BuildControls();
    QWidget* BuildStatusGroup();
    QWidget* BuildFilterGroup();
    void LoadFromSetting();
    void OnState();
    void OnItemFilter();

    CBackupDB* m_database = nullptr;
    int m_deviceType = -1;

    QComboBox* m_state = nullptr;
    QLineEdit* m_text = nullptr;
    CButtonST* m_attribute = nullptr;
    QCheckBox* m_hideAll = nullptr;
    QCheckBox* m_hideTouch = nullptr;
    QButtonGroup* m_colourSource = nullptr;
    QCheckBox* m_buildCard = nullptr;
    QCheckBox* m_averageTime = nullptr;
    CFilterViewGrid m_view;

    std::array<QString, kStateCount> m_texts;
    int m_shownState = 0;
};
