#pragma once

#include "settingslib/SheetPage.h"

#include <QStringList>
#include <array>

class CBackupDB;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The ticket printer page: port, printer type with its control codes and
// width, copies, when and what to print, and the ticket template. The codes
// and width belong to the printer type and are shared by every station, so
// the page writes them to the settings file itself.
class CPPTicketPrtr : public CSheetPage {
    Q_OBJECT
public:
    static constexpr int kPageId = 11700;
    static constexpr int kCodeCount = 7;

    explicit CPPTicketPrtr(CBackupDB* database, QWidget* parent = nullptr);

    CBackupDB* GetDatabase() const { return m_database; }
    void ApplyDeviceType(int deviceType);
    int GetDeviceType() const { return m_deviceType; }

    void LoadFromSetting();
    // Codes and width of the shown type to the file; false when not written.
    bool SavePrinterCodes();
    void SaveToSetting();
    void OnOK() override;

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildPortGroup();
    QWidget* BuildCodeGroup();
    QWidget* BuildOptionGroup();
    void ConnectHandlers();
    void LoadPrinterValues();
    void ShowValues();
    void TakeValues();
    void OnPrinterType();
    void OnItemFilter();
    void OnCodeLeft(QLineEdit* edit);
    void OnNumberLeft(QLineEdit* edit, int lastValue);

    CBackupDB* m_database = nullptr;
    int m_deviceType = -1;

    QButtonGroup* m_port = nullptr;
    QComboBox* m_printer = nullptr;
    std::array<QLineEdit*, kCodeCount> m_codeEdits{};
    QLineEdit* m_widthEdit = nullptr;
    QLineEdit* m_copiesEdit = nullptr;
    QComboBox* m_printTime = nullptr;
    QComboBox* m_whichOrders = nullptr;
    QPlainTextEdit* m_template = nullptr;
    std::array<QCheckBox*, 5> m_checkBoxes{};

    int m_printerType = -1;
    QStringList m_codes;
    int m_portValue = -1;
    int m_width = 0;
    int m_copies = 0;
    int m_printTimeValue = -1;
    int m_whichOrdersValue = 0;
    QString m_templateText;
    std::array<bool, 5> m_checks{};
};
