#pragma once

#include "app/system/SysPropPage.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

// "General": where orders come from, the folders for the POS files, the
// start-up behaviour and the language.
class CPropSysGeneral : public CSysPropPage {
    Q_OBJECT
public:
    static constexpr int kCaptionTextId = 31000; // "General"
    static constexpr int kDefaultPort = 6666;
    static constexpr int kStationCount = 200;

    explicit CPropSysGeneral(QWidget* parent = nullptr);

    bool Validate() override;
    void OnOK() override;

    // The "..." buttons: the folder picked for an edit.
    void OnBrowse(QLineEdit* edit, const QString& title);
    // A choice in the language list.
    void OnLanguageChosen(int index);
    // The language files found, sorted by name.
    QStringList LanguageFiles() const { return m_languageFiles; }
    QString LanguageFileName() const { return m_lanFN; }

    static QString RestartText();

protected:
    void OnInitPage() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadLanguages();
    int Port() const;

    QRadioButton* m_files;
    QRadioButton* m_tcp;
    QLineEdit* m_dbPath;
    QLineEdit* m_port;
    QLineEdit* m_msgPath;
    QLineEdit* m_notifyPath;
    QComboBox* m_defaultStation;
    QCheckBox* m_autoRun;
    QCheckBox* m_swIcon;
    QCheckBox* m_minSt;
    QCheckBox* m_rcrD;
    QCheckBox* m_showPass;
    QCheckBox* m_singleInstance;
    QComboBox* m_language;
    QLabel* m_languageFile;
    QStringList m_languageFiles;
    QString m_lanFN;
};
