#include "common/Log.h"

#include "common/Clock.h"
#include "common/DateHelpers.h"
#include "common/GlobalFunction.h"
#include "common/LogSyncer.h"
#include "platform/ErrorSink.h"
#include "platform/LockedFile.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <mutex>

namespace {

// A line, its CRLF included, never takes more bytes than this.
constexpr int kMaxLineBytes = 259;
constexpr int kMaxCounter = 254;
const QString kFilePrefix = QStringLiteral("KDSLog_");

// The number in "KDSLog_D-n.log"; 0 when there is none.
int fileNumber(const QString& name)
{
    const qsizetype dash = name.lastIndexOf('-');
    const qsizetype dot = name.lastIndexOf('.');
    if (dash < 0 || dot <= dash + 1)
        return 0;
    return CGlobalFunction::StrToInt(name.mid(dash + 1, dot - dash - 1));
}

// Cuts UTF-8 bytes to at most max bytes without splitting a character.
QByteArray cutUtf8(const QByteArray& bytes, int max)
{
    if (bytes.size() <= max)
        return bytes;
    int end = max;
    while (end > 0 && (uchar(bytes.at(end)) & 0xC0) == 0x80)
        --end;
    return bytes.left(end);
}

}

struct CLog::Impl {
    // The log file, its name, stamp and settings; every line is written
    // under it.
    mutable std::mutex mutex;
    const QString folder = QStringLiteral("log/");
    LockedFile file;
    LogSyncer syncer;
    QString fileName;
    // The stamp text of the second last written; formatting a date costs
    // more than the rest of a line.
    qint64 stampSecond = -1;
    QString stamp;
    int keepDays = 2;
    int level = Basic;
    int counter = 0;

    bool Open();
    void CreateFolder();
    void PurgeOldFiles(int keep);
    QString MakeFileName();
    int ReadCounter(bool& crashed);
    void WriteCounter();
    QByteArray EncodeLine(const QString& text);
    const QString& Stamp();
};

CLog theLog;

namespace {
// Every program and test that links the log hears the platform's errors.
[[maybe_unused]] const bool g_errorSinkInstalled = [] {
    SetErrorSink([](const QString& text) { theLog.WriteError(text); });
    return true;
}();
}

CLog::CLog() : d(std::make_unique<Impl>()) {}

CLog::~CLog()
{
    d->syncer.Stop();
}

void CLog::SetLevel(int level)
{
    std::lock_guard lock(d->mutex);
    d->level = level;
}

void CLog::SetKeepDays(int days)
{
    std::lock_guard lock(d->mutex);
    d->keepDays = days;
}

void CLog::Write(const QString& text, bool detailed)
{
    std::lock_guard lock(d->mutex);
    if (d->level == Off || (detailed && d->level == Basic))
        return;
    if (!d->Open())
        return;
    if (d->file.append(d->EncodeLine(text)))
        d->syncer.MarkWritten();
}

void CLog::WritePair(const QString& first, const QString& second)
{
    Write(first + ':' + second);
}

void CLog::WriteValue(const QString& text, long number)
{
    Write(text + ':' + QString::number(number));
}

void CLog::WriteError(const QString& text)
{
    WritePair(QStringLiteral("Error"), text);
}

void CLog::Close()
{
    std::lock_guard lock(d->mutex);
    if (!d->file.isOpen())
        return;
    d->syncer.Stop();
    d->WriteCounter();
    d->file.sync();
    d->file.close();
    d->fileName.clear();
}

bool CLog::IsOpen() const
{
    std::lock_guard lock(d->mutex);
    return d->file.isOpen();
}

bool CLog::IsOff() const
{
    std::lock_guard lock(d->mutex);
    return d->level == Off;
}

bool CLog::IsBasic() const
{
    std::lock_guard lock(d->mutex);
    return d->level == Basic;
}

QString CLog::FileName() const
{
    std::lock_guard lock(d->mutex);
    return d->fileName;
}

bool CLog::Impl::Open()
{
    if (file.isOpen())
        return true;
    const int keep = std::max(0, keepDays);
    CreateFolder();
    PurgeOldFiles(keep);
    const QString name = MakeFileName();
    if (!file.open(folder + name))
        return false;
    fileName = name;

    bool crashed = false;
    counter = ReadCounter(crashed);
    // A run that ended without closing left no counter: its lines are what
    // support needs, so they stay and the count starts again.
    if (crashed) {
        counter = 0;
    } else if (counter >= keep || counter > kMaxCounter) {
        file.truncate();
        counter = 0;
    }
    syncer.Start([this] { file.sync(); });
    return true;
}

void CLog::Impl::CreateFolder()
{
    QDir().mkpath(folder);
}

void CLog::Impl::PurgeOldFiles(int keep)
{
    const QDateTime now = Clock::current().now();
    const QDir dir(folder);
    const QStringList names = dir.entryList({kFilePrefix + QStringLiteral("*.log")}, QDir::Files);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        const double ageMs = double(QFileInfo(path).lastModified().msecsTo(now));
        const double halfSecond = ageMs < 0 ? -500.0 : 500.0;
        const qint64 wholeDays = qint64(std::trunc((ageMs + halfSecond) / 86400000.0));
        // A file another writer still holds is left to it.
        if (wholeDays > keep && LockedFile::isFree(path))
            QFile::remove(path);
    }
}

QString CLog::Impl::MakeFileName()
{
    const QString day = kFilePrefix + Clock::current().now().toString(QStringLiteral("yyyyMMdd"));
    const QStringList found = QDir(folder).entryList({day + QStringLiteral("*.log")},
                                                     QDir::Files, QDir::Name);
    if (found.isEmpty())
        return day + QStringLiteral(".log");

    QString candidate;
    int highest = -1;
    for (const QString& name : found) {
        const int number = fileNumber(name);
        if (number >= highest) {
            highest = number;
            candidate = name;
        }
    }
    if (LockedFile::isFree(folder + candidate))
        return candidate;
    return day + QStringLiteral("-%1.log").arg(highest + 1);
}

int CLog::Impl::ReadCounter(bool& crashed)
{
    crashed = false;
    const QByteArray tail = file.tail(2);
    if (tail.isEmpty())
        return 0;
    // Every run writes at least one line before its counter byte, so a
    // counter always follows a line feed; anything else is a run cut short.
    if (tail.size() == 2 && tail.at(0) != '\n') {
        crashed = true;
        return 0;
    }
    return uchar(tail.back());
}

void CLog::Impl::WriteCounter()
{
    ++counter;
    file.append(QByteArray(1, char(counter & 0xFF)));
}

QByteArray CLog::Impl::EncodeLine(const QString& text)
{
    // An over-long line is cut but keeps its line end, so the next line
    // starts on a line of its own.
    QByteArray bytes = cutUtf8((Stamp() + QStringLiteral(">>") + text).toUtf8(), kMaxLineBytes - 2);
    bytes += "\r\n";
    return bytes;
}

const QString& CLog::Impl::Stamp()
{
    const Clock& clock = Clock::current();
    const qint64 second = clock.msecsSinceEpoch() / 1000;
    if (second != stampSecond) {
        stamp = FormatDateTime(clock.now());
        stampSecond = second;
    }
    return stamp;
}
