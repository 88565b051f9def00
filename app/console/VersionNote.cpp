#include "app/console/VersionNote.h"

#include "platform/VersionRecord.h"

namespace {

constexpr quint32 versionPair(quint32 high, quint32 low)
{
    return (high & 0xFFFF) << 16 | (low & 0xFFFF);
}

// An ELF note as the file holds it: sizes, type, owner padded to four bytes,
// then the record.
struct VersionNote {
    quint32 nameSize;
    quint32 descSize;
    quint32 type;
    char name[12];
    VersionRecord record;
};
static_assert(sizeof(kVersionNoteName) <= sizeof(VersionNote::name));

constexpr quint32 kMS = versionPair(RAILVIEW_VERSION_MAJOR, RAILVIEW_VERSION_MINOR);
constexpr quint32 kLS = versionPair(RAILVIEW_VERSION_PATCH, RAILVIEW_VERSION_TWEAK);

// A section named ".note..." becomes a note section of the program file.
[[gnu::section(".note.railview.version"), gnu::used, gnu::aligned(4)]]
const VersionNote kNote = {
    sizeof(kVersionNoteName),
    sizeof(VersionRecord),
    kVersionNoteType,
    "Railview",
    {{kVersionSignature, 1, kMS, kLS, kMS, kLS}, 1, {kVersionTranslation}},
};

} // namespace

const void* ProgramVersionNote()
{
    return &kNote;
}
