#pragma once

#include <QDialog>
#include <QString>

class CFileVersionInfo;
class QLabel;

// "About Me": the program's icon and name and the version of the running
// program file, read from the file's version record each time the box opens.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    // Reads the record of the given file instead of the running program's.
    explicit CAboutDlg(QWidget* parent = nullptr, const QString& programFile = QString());

    QString GetVersionText() const { return m_versionText; }
    // "Version: a.b.c.d" from the file version; zeros for a file without a record.
    static QString FormatVersion(const CFileVersionInfo& info);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InitDialog();

    QString m_programFile;
    QString m_versionText;
    QLabel* m_version = nullptr;
};
