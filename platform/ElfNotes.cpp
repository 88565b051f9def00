/*
 * Walks from the ELF identification through the section header table to the note sections and
 * compares their notes one by one until one matches. The 32 and 64 bit layouts are told apart by
 * template arguments and reduced to Section and SectionTable, so the note code handles one form.
 * Fields are copied without byte swapping, so the host must be little endian like the file.
 */
#include "platform/ElfNotes.h"

#include <QFile>

#include <elf.h>

#include <cstring>

namespace {

// Note sections of a program are small; a larger one is not read.
constexpr qint64 kMaxNoteSection = 1 << 20;
// Bounds the loop in ReadElfNote(), since the count comes from the file.
constexpr quint64 kMaxSections = 1 << 20;

// One section header, whatever the file's class.
struct Section {
    quint32 type = 0;
    quint64 offset = 0;
    quint64 size = 0;
    quint64 align = 0;
};

// The sections' table: where it is, how many entries, how large each is.
struct SectionTable {
    quint64 offset = 0;
    quint64 count = 0;
    quint64 entrySize = 0;
};

template <typename T>
bool readAt(QFile& file, quint64 offset, T& value)
{
    // Comparing the offset first keeps the unsigned subtraction from wrapping.
    if (offset > quint64(file.size()) || sizeof(T) > quint64(file.size()) - offset)
        return false;
    return file.seek(qint64(offset)) && file.read(reinterpret_cast<char*>(&value), sizeof(T)) == qint64(sizeof(T));
}

template <typename Header, typename SectionHeader>
bool readTable(QFile& file, SectionTable& table)
{
    Header header;
    // A larger entry is accepted, because the table is stepped by the file's own entry size; with
    // a smaller one, a read would run into the next entry.
    if (!readAt(file, 0, header) || header.e_shentsize < sizeof(SectionHeader))
        return false;
    table = {header.e_shoff, header.e_shnum, header.e_shentsize};
    // More sections than the header can count: the first entry holds the number.
    if (table.count == 0 && table.offset != 0) {
        SectionHeader first;
        if (!readAt(file, table.offset, first))
            return false;
        table.count = first.sh_size;
    }
    return table.count <= kMaxSections;
}

template <typename SectionHeader>
bool readSection(QFile& file, const SectionTable& table, quint64 index, Section& section)
{
    SectionHeader header;
    // The product cannot overflow: index is below 2^20 and the entry size is a 16-bit field.
    // Adding the table's offset can, so that is tested first.
    const quint64 step = index * table.entrySize;
    if (step > ~quint64(0) - table.offset || !readAt(file, table.offset + step, header))
        return false;
    section = {header.sh_type, header.sh_offset, header.sh_size, header.sh_addralign};
    return true;
}

quint32 word(const QByteArray& bytes, qsizetype at)
{
    quint32 value = 0;
    if (at < 0 || bytes.size() - at < qsizetype(sizeof value))
        return value;
    std::memcpy(&value, bytes.constData() + at, sizeof value);
    return value;
}

quint64 padded(quint64 size, quint64 align)
{
    // Rounds up to a multiple of align: 5 with align 4 gives 8. The align must not be zero;
    // noteInSection() passes 8 or 4.
    return (size + align - 1) / align * align;
}

// Walks the notes of one section's bytes.
std::optional<QByteArray> findNote(const QByteArray& bytes, quint64 align, const QByteArray& owner, quint32 type)
{
    const quint64 total = quint64(bytes.size());
    quint64 at = 0;
    // A last note padded past the section's end leaves "at" beyond it.
    while (at <= total && total - at >= 12) {
        // A note starts with three words: name size, descriptor size, type. With align 4, a name
        // of 5 bytes and a descriptor of 6, a note at 0 has its name at 12, its descriptor at 20
        // and its successor at 28.
        const quint64 nameSize = word(bytes, qsizetype(at));
        const quint64 descSize = word(bytes, qsizetype(at + 4));
        const quint32 noteType = word(bytes, qsizetype(at + 8));
        const quint64 name = at + 12;
        const quint64 desc = name + padded(nameSize, align);
        // Sizes that run past the end stop the search of this section. Once this test passes, both
        // mid() calls stay inside the bytes.
        if (desc > total || descSize > total - desc)
            return std::nullopt;
        const QByteArray noteOwner = bytes.mid(qsizetype(name), qsizetype(nameSize));
        // The stored name counts its closing zero byte, so the owner is compared with one added.
        if (noteType == type && noteOwner == owner + '\0')
            return bytes.mid(qsizetype(desc), qsizetype(descSize));
        at = desc + padded(descSize, align);
    }
    return std::nullopt;
}

std::optional<QByteArray> noteInSection(QFile& file, const Section& section, const QByteArray& owner, quint32 type)
{
    const quint64 fileSize = quint64(file.size());
    if (section.type != SHT_NOTE || section.size > quint64(kMaxNoteSection) || section.offset > fileSize
        || section.size > fileSize - section.offset || !file.seek(qint64(section.offset)))
        return std::nullopt;
    const QByteArray bytes = file.read(qint64(section.size));
    if (quint64(bytes.size()) != section.size)
        return std::nullopt;
    return findNote(bytes, section.align == 8 ? 8 : 4, owner, type);
}

} // namespace

std::optional<QByteArray> ReadElfNote(const QString& path, const QByteArray& owner, quint32 type)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    unsigned char ident[EI_NIDENT];
    if (!readAt(file, 0, ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0 || ident[EI_DATA] != ELFDATA2LSB)
        return std::nullopt;
    const bool wide = ident[EI_CLASS] == ELFCLASS64;
    if (!wide && ident[EI_CLASS] != ELFCLASS32)
        return std::nullopt;
    SectionTable table;
    if (!(wide ? readTable<Elf64_Ehdr, Elf64_Shdr>(file, table) : readTable<Elf32_Ehdr, Elf32_Shdr>(file, table)))
        return std::nullopt;
    for (quint64 i = 0; i < table.count; ++i) {
        Section section;
        // An unreadable header ends the whole search, while a section without a match only moves
        // it on.
        if (!(wide ? readSection<Elf64_Shdr>(file, table, i, section) : readSection<Elf32_Shdr>(file, table, i, section)))
            return std::nullopt;
        if (std::optional<QByteArray> note = noteInSection(file, section, owner, type))
            return note;
    }
    return std::nullopt;
}
