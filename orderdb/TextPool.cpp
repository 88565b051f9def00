/*
 * Looks a text up by its raw bytes before building a QString, so a repeated text costs a lookup
 * and shares the stored string.
 */
#include "orderdb/TextPool.h"

#include "orderdb/CppSQLite3Query.h"

#include <sqlite3.h>

QString TextPool::Text(const CppSQLite3Query& row, int column)
{
    if (column < 0 || row.GetFieldType(column) == SQLITE_NULL)
        return QString();
    const QByteArrayView bytes = row.GetFieldBytes(column, true);
    if (bytes.size() > kLongestText * qsizetype(sizeof(char16_t)))
        return row.GetFieldText(column);
    // This key borrows the row's bytes; the stored one below is a copy, as it must outlive the
    // row.
    const auto found = m_texts.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
    if (found != m_texts.cend())
        return *found;
    const QByteArray key = bytes.toByteArray();
    QString text = row.GetFieldText(column);
    if (m_texts.size() >= kMostTexts)
        m_texts.clear();
    m_texts.insert(key, text);
    return text;
}
