#pragma once

#include "platform/VersionRecord.h"

#include <QByteArray>
#include <QString>

// Reads the version record of a program file (see VersionRecord.h): its
// fixed information and its first language/code-page pair. A file without
// the record leaves everything zero and invalid.
class CFileVersionInfo {
public:
    CFileVersionInfo();
    ~CFileVersionInfo();

    // The file of the loaded module (program or shared library) that holds
    // the address; false for a null address or one no module holds.
    bool CreateFromModule(const void* addressInModule);
    // False for an empty name; otherwise the valid flag after reading.
    bool CreateFromFile(const QString& fileName);
    void Reset();

    bool IsValid() const { return m_valid; }
    const VersionFixedInfo& GetFixedInfo() const { return m_fixed; }
    quint32 GetFileVersionMS() const { return m_fixed.fileVersionMS; }
    quint32 GetFileVersionLS() const { return m_fixed.fileVersionLS; }
    // The file version as its four numbers, "1.2.3.4".
    QString FileVersionText() const;
    quint32 GetTranslation() const { return m_translation; }
    int GetTranslationCount() const { return m_translationCount; }

    // The file name of the module that holds the address; empty when none.
    static QString ModuleFileName(const void* addressInModule);

private:
    bool ReadFixedInfo(const QString& fileName);
    bool ReadTranslation();

    VersionFixedInfo m_fixed;
    QByteArray m_block;
    quint32 m_translation = 0;
    int m_translationCount = 0;
    bool m_valid = false;
};
