/*
 * Builds small ELF files in memory, writes them to a temporary directory and checks what
 * ReadElfNote finds in them. Note encodes one note record and ElfWithNotes wraps a run of them in
 * a header and a single section entry. A note must match in both owner and type, and a search
 * without a match gives nullopt.
 */
#include "platform/ElfNotes.h"

#include "TempDirTest.h"

#include <elf.h>

#include <cstring>

namespace {

QByteArray Note(const QByteArray& owner, quint32 type, const QByteArray& desc, bool padDesc)
{
    const auto word = [](quint32 value) { return QByteArray(reinterpret_cast<const char*>(&value), 4); };
    QByteArray name = owner + '\0';
    // The sizes are taken before padding and the name's counts its NUL: "Railview" is stored as 9,
    // then filled up to 12 bytes.
    QByteArray note = word(quint32(name.size())) + word(quint32(desc.size())) + word(type);
    // The outer % 4 keeps an already aligned length from gaining four more bytes.
    name.append(QByteArray((4 - name.size() % 4) % 4, '\0'));
    note += name + desc;
    if (padDesc)
        note.append(QByteArray((4 - desc.size() % 4) % 4, '\0'));
    return note;
}

// A 64-bit file with one note section holding the given bytes.
QByteArray ElfWithNotes(const QByteArray& notes)
{
    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    // The section table follows the notes directly, so a walk that overran the section would read
    // the table's bytes as a note.
    header.e_shoff = sizeof header + quint64(notes.size());
    header.e_shentsize = sizeof(Elf64_Shdr);
    header.e_shnum = 1;
    Elf64_Shdr section{};
    section.sh_type = SHT_NOTE;
    section.sh_offset = sizeof header;
    section.sh_size = quint64(notes.size());
    section.sh_addralign = 4;
    return QByteArray(reinterpret_cast<const char*>(&header), sizeof header) + notes
           + QByteArray(reinterpret_cast<const char*>(&section), sizeof section);
}

using ElfNotesTest = TempDirTest;

} // namespace

TEST_F(ElfNotesTest, NotesAreWalkedWithinTheirSection)
{
    const QByteArray other = Note("GNU", 3, "abcd", true);
    const QByteArray wanted = Note("Railview", 7, "version", true);
    // The last note's descriptor ends unaligned at the section's end, as a
    // damaged or hand-made file may have it: the walk must stop there.
    const QByteArray unalignedLast = Note("GNU", 4, "x", false);
    struct Case {
        const char* name;
        QByteArray notes;
        std::optional<QByteArray> found;
    };
    const Case cases[] = {
        {"behind another note", other + wanted, QByteArray("version")},
        {"missing, last note unaligned", other + unalignedLast, std::nullopt},
        {"wrong type only", Note("Railview", 8, "version", true), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("program"), ElfWithNotes(c.notes));
        EXPECT_EQ(ReadElfNote(path(QStringLiteral("program")), "Railview", 7), c.found);
    }
}
