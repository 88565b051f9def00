#pragma once

#include "platform/VersionRecord.h"

#include <QString>

#include <functional>

// Program files for the version tests: copies of this test program (which
// carries the version record) with the record changed in place.
namespace VersionFiles {

// This test program's own file.
QString ThisProgram();
// Copies this program to the path; the record changed by edit, when given.
bool CopyWithRecord(const QString& path, const std::function<void(VersionRecord&)>& edit = {});
// Changes the record of a copy in place.
bool EditRecord(const QString& path, const std::function<void(VersionRecord&)>& edit);
quint32 Pair(quint32 high, quint32 low);

} // namespace VersionFiles
