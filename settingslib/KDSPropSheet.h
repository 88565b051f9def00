#pragma once

#include <QDialog>

class CVXSetting;

// The station settings sheet: the pages that edit one station's settings
// (or the "Default" settings) for one or two users. OK keeps the edits in
// the setting object; the caller saves it.
class CKDSPropSheet : public QDialog {
    Q_OBJECT
public:
    CKDSPropSheet(const QString& title, QWidget* parent = nullptr, int firstPage = 0);

    void SetSetting(CVXSetting* setting) { m_setting = setting; }
    CVXSetting* GetSetting() const { return m_setting; }
    // The number of user tabs (1 or 2) the pages show.
    void SetUserCount(int count, bool show);
    int GetUserCount() const { return m_userCount; }
    void SetTreeWidth(int width) { m_treeWidth = width; }
    int GetTreeWidth() const { return m_treeWidth; }
    int GetFirstPage() const { return m_firstPage; }

private:
    CVXSetting* m_setting = nullptr;
    int m_userCount = 1;
    int m_treeWidth = 170;
    int m_firstPage = 0;
};
