#pragma once

#include <QtGlobal>

// The version record a program file carries: an ELF note (owner name
// kVersionNoteName, type kVersionNoteType) whose descriptor is a
// VersionRecord. The build writes it from the project version; the About box
// reads it back from the file on disk.
inline constexpr char kVersionNoteName[] = "Railview";
inline constexpr quint32 kVersionNoteType = 1;
// Marks a record as ours: a note of another layout under the same name
// never passes for one.
inline constexpr quint32 kVersionSignature = 0x52564E31;
// English (United States) in UTF-16, the only language the program has.
inline constexpr quint32 kVersionTranslation = 0x04B00409;

// Every field is a 32-bit value in the file's byte order; the two version
// pairs are major << 16 | minor and patch << 16 | tweak.
struct VersionFixedInfo {
    quint32 signature = 0;
    quint32 recordVersion = 0;
    quint32 fileVersionMS = 0;
    quint32 fileVersionLS = 0;
    quint32 productVersionMS = 0;
    quint32 productVersionLS = 0;
};

struct VersionRecord {
    VersionFixedInfo fixed;
    quint32 translationCount = 0;
    quint32 translations[1] = {};
};

static_assert(sizeof(VersionFixedInfo) == 24 && sizeof(VersionRecord) == 32);
