#pragma once

#include "app/system/PropSysLog.h"
#include "common/LanguageManager.h"

#include <QDialog>
#include <QStringList>

class CPropSysGeneral;
class CPropSysTnode;
class CSysSetting;
class QTabWidget;

// "System setting": the General, Log & Order Properties and Kitchen_tNode
// pages on one settings object. OK checks the pages that were shown and
// writes only their values into it; Cancel leaves it untouched.
class CPropSheetSys : public QDialog {
    Q_OBJECT
public:
    explicit CPropSheetSys(const QString& caption, QWidget* parent = nullptr);
    ~CPropSheetSys() override;

    void SetSetting(CSysSetting* setting);
    void SetAttributeChooser(CPropSysLog::AttributeChooser chooser);
    // Runs the sheet modally; QDialog::Accepted when OK was pressed.
    int ShowSheet();

    // Shows the page (0 General, 1 Log & Order Properties, 2 Kitchen_tNode).
    void OpenPage(int index);
    void OnOK();

    CPropSysGeneral* General() const { return m_general; }
    CPropSysLog* Log() const { return m_log; }
    CPropSysTnode* Tnode() const { return m_tnode; }
    QStringList Captions() const { return m_captions; }

private:
    void AddPage(CSysPropPage* page, LanguageTextId captionId);
    void OnPageShown(int index);

    QTabWidget* m_tabs;
    CPropSysGeneral* m_general;
    CPropSysLog* m_log;
    CPropSysTnode* m_tnode;
    QStringList m_captions;
};
