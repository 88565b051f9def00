#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

class CppSQLite3Query;

// Texts read from many rows, shared: a restore reads the same item names,
// categories and numbers thousands of times, and each shared text is one
// copy in memory instead of one per element. Bounded: past its limit the
// pool starts again, so texts that never repeat cost little.
class TextPool {
public:
    // The column's text as GetFieldText gives it; a null QString for NULL
    // or no column.
    QString Text(const CppSQLite3Query& row, int column);

private:
    static constexpr qsizetype kMostTexts = 4096;
    // Longer texts (messages, premodifier lists) rarely repeat.
    static constexpr qsizetype kLongestText = 64;

    // By the text's UTF-16 bytes, which GetFieldText copies.
    QHash<QByteArray, QString> m_texts;
};
