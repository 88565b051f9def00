#include "exchange/MessageSpool.h"

#include "common/Log.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <limits>

namespace {

const QString kSuffix = QStringLiteral(".msg");
constexpr int kNameDigits = 12;

QStringList SpoolFiles(const QString& folder)
{
    // Fixed-width numbers: the name order is the arrival order.
    return QDir(folder).entryList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name);
}

} // namespace

bool CMessageSpool::Open(const QString& folder)
{
    std::lock_guard lock(m_mutex);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        theLog.WriteError(QStringLiteral("TCP message folder unusable: ") + folder);
        m_folder.clear();
        return false;
    }
    m_folder = folder;
    // After the highest number left: a file of another name (copied in by
    // hand, or sorting last) must not set the numbering back onto a file
    // still waiting to be read.
    m_next = 1;
    for (const QString& name : SpoolFiles(folder)) {
        bool number = false;
        const qint64 value = name.chopped(kSuffix.size()).toLongLong(&number);
        if (number && value >= m_next && value < std::numeric_limits<qint64>::max())
            m_next = value + 1;
    }
    return true;
}

bool CMessageSpool::IsOpen() const
{
    std::lock_guard lock(m_mutex);
    return !m_folder.isEmpty();
}

std::vector<std::pair<QString, QString>> CMessageSpool::LeftOver() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::pair<QString, QString>> messages;
    if (m_folder.isEmpty())
        return messages;
    for (const QString& name : SpoolFiles(m_folder)) {
        const QString path = QDir(m_folder).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            theLog.WriteError(QStringLiteral("TCP message file unreadable, left: ") + path);
            continue;
        }
        messages.emplace_back(path, QString::fromUtf8(file.readAll()));
    }
    return messages;
}

QString CMessageSpool::Put(const QString& text)
{
    std::lock_guard lock(m_mutex);
    if (m_folder.isEmpty())
        return {};
    const QString path = QDir(m_folder).filePath(QStringLiteral("%1").arg(m_next, kNameDigits, 10, QLatin1Char('0')) + kSuffix);
    // Written whole or not at all: a half file would be read as a message.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        theLog.WriteError(QStringLiteral("TCP message not kept on disk: ") + path);
        return {};
    }
    ++m_next;
    return path;
}

void CMessageSpool::Remove(const QString& file)
{
    if (!file.isEmpty() && !QFile::remove(file) && QFile::exists(file))
        theLog.WriteError(QStringLiteral("TCP message file not removed, read again at the next start: ") + file);
}
