#include "common/Log.h"

// Placeholder until the daily log lands: lines are accepted and dropped.
struct CLog::Impl {
    int level = 0;
    int keepDays = 2;
};

CLog theLog;

CLog::CLog() : d(new Impl) {}
CLog::~CLog() { delete d; }
void CLog::SetLevel(int level) { d->level = level; }
void CLog::SetKeepDays(int days) { d->keepDays = days; }
void CLog::Write(const QString&, bool) {}
void CLog::WritePair(const QString& first, const QString& second) { Write(first + ':' + second); }
void CLog::WriteValue(const QString& text, long number) { Write(text + ':' + QString::number(number)); }
void CLog::WriteError(const QString& text) { WritePair(QStringLiteral("Error"), text); }
void CLog::Close() {}
bool CLog::IsOpen() const { return false; }
bool CLog::IsOff() const { return d->level == Off; }
bool CLog::IsBasic() const { return d->level == Basic; }
