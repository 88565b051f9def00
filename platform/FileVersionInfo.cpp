/*
 * Gets the version record out of a program file's ELF note and keeps a copy of it beside the
 * fields read from it. CreateFromModule() turns an address into a file name and hands over to
 * CreateFromFile(), which resets the object, reads the fixed part and then the translation. If
 * either part fails, the object is reset again, so callers do not see a half-read record.
 */
#include "platform/FileVersionInfo.h"

#include "platform/ElfNotes.h"

#include <link.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

struct ModuleSearch {
    ElfW(Addr) address = 0;
    QString fileName;
    bool found = false;
};

// dl_iterate_phdr() calls this for one loaded module after another; returning 1 stops the walk, 0
// goes on.
int findModule(dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<ModuleSearch*>(data);
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        const ElfW(Addr) start = info->dlpi_addr + segment.p_vaddr;
        // The address is compared with the start before subtracting, as the difference is
        // unsigned. A segment of 0x1000 bytes at 0x5000 holds 0x5000 to 0x5FFF.
        if (segment.p_type != PT_LOAD || search->address < start || search->address - start >= segment.p_memsz)
            continue;
        // The program itself is listed without a name; its running file is
        // read through the kernel's link, which holds even if it was moved.
        const char* name = info->dlpi_name;
        search->fileName = name && *name ? QString::fromLocal8Bit(name) : QStringLiteral("/proc/self/exe");
        search->found = true;
        return 1;
    }
    return 0;
}

} // namespace

CFileVersionInfo::CFileVersionInfo()
{
    Reset();
}

CFileVersionInfo::~CFileVersionInfo()
{
    Reset();
}

QString CFileVersionInfo::ModuleFileName(const void* addressInModule)
{
    ModuleSearch search;
    search.address = reinterpret_cast<ElfW(Addr)>(addressInModule);
    dl_iterate_phdr(findModule, &search);
    return search.found ? search.fileName : QString();
}

bool CFileVersionInfo::CreateFromModule(const void* addressInModule)
{
    if (!addressInModule)
        return false;
    const QString fileName = ModuleFileName(addressInModule);
    return !fileName.isEmpty() && CreateFromFile(fileName);
}

bool CFileVersionInfo::CreateFromFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    Reset();
    if (!ReadFixedInfo(fileName) || !ReadTranslation())
        Reset();
    return m_valid;
}

bool CFileVersionInfo::ReadFixedInfo(const QString& fileName)
{
    std::optional<QByteArray> block = ReadElfNote(fileName, kVersionNoteName, kVersionNoteType);
    // m_valid is still false here, after the Reset() in CreateFromFile().
    if (!block || block->size() < qsizetype(sizeof(VersionFixedInfo)))
        return m_valid;
    m_block = *block;
    std::memcpy(&m_fixed, m_block.constData(), sizeof m_fixed);
    m_valid = m_fixed.signature == kVersionSignature;
    return m_valid;
}

// Needs the block that ReadFixedInfo() stored. A missing or zero first pair makes the file
// invalid, even with a good signature.
bool CFileVersionInfo::ReadTranslation()
{
    if (!m_valid)
        return false;
    constexpr qsizetype countAt = offsetof(VersionRecord, translationCount);
    constexpr qsizetype firstAt = offsetof(VersionRecord, translations);
    if (m_block.size() < firstAt + qsizetype(sizeof(quint32)))
        return false;
    quint32 count;
    std::memcpy(&count, m_block.constData() + countAt, sizeof count);
    // The count may claim more pairs than the record holds.
    const qsizetype present = (m_block.size() - firstAt) / qsizetype(sizeof(quint32));
    // With room for 2 pairs, a claimed count of 5 becomes 2.
    m_translationCount = int(std::min<qsizetype>(count, present));
    if (m_translationCount == 0)
        return false;
    std::memcpy(&m_translation, m_block.constData() + firstAt, sizeof m_translation);
    return m_translation != 0;
}

QString CFileVersionInfo::FileVersionText() const
{
    const quint32 ms = GetFileVersionMS();
    const quint32 ls = GetFileVersionLS();
    return QStringLiteral("%1.%2.%3.%4").arg(ms >> 16).arg(ms & 0xFFFF).arg(ls >> 16).arg(ls & 0xFFFF);
}

void CFileVersionInfo::Reset()
{
    m_translation = 0;
    m_translationCount = 0;
    m_valid = false;
    m_fixed = VersionFixedInfo();
    m_block.clear();
}
