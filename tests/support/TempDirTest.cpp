#include "TempDirTest.h"

#include "common/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void TempDirTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    ResetLog();
}

void TempDirTest::TearDown()
{
    ResetLog();
    QDir::setCurrent(m_previous);
}

void TempDirTest::ResetLog()
{
    // The log keeps the file it opened below an earlier test's folder, and
    // a test may have turned it off: each test starts on a fresh log of its
    // own folder at the basic level, and leaves its file closed.
    theLog.Close();
    theLog.SetLevel(CLog::Basic);
}

QString TempDirTest::path(const QString& relative) const
{
    return relative.isEmpty() ? m_dir.path() : m_dir.filePath(relative);
}

QString TempDirTest::fixture(const QString& relative)
{
    return QStringLiteral(RAILVIEW_FIXTURES) + '/' + relative;
}

void TempDirTest::writeFile(const QString& relative, const QByteArray& bytes) const
{
    const QString full = path(relative);
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray TempDirTest::readFile(const QString& relative) const
{
    QFile file(path(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
