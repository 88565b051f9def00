#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The one error type of the database layer: a SQLite result code (or 1000 for
// the layer's own errors) and the text "NAME[code]: detail".
class CppSQLite3Exception : public std::exception {
public:
    static constexpr int kLayerError = 1000;

    CppSQLite3Exception(int code, const QString& detail);

    int GetErrorCode() const { return m_code; }
    const QString& GetErrorMessage() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

    static QString GetCodeName(int code);

private:
    int m_code;
    QString m_message;
    QByteArray m_utf8;
};
