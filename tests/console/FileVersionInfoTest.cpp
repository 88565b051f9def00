/*
 * Checks how a version record is found and read, either through an address inside a loaded module
 * or through a file path. Good records must give the project's version or the values edited into a
 * copy. Files without a record, and copies with a damaged one, must fail and leave the object with
 * zeros throughout, which one shared helper verifies.
 */
#include "platform/FileVersionInfo.h"

#include "app/console/VersionNote.h"

#include "TempDirTest.h"
#include "VersionFiles.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

using VersionFiles::Pair;

namespace {

// The project version the build wrote, as "a.b.c.d".
QString VersionOf(const CFileVersionInfo& info)
{
    const quint32 ms = info.GetFileVersionMS();
    const quint32 ls = info.GetFileVersionLS();
    return QStringLiteral("%1.%2.%3.%4").arg(ms >> 16).arg(ms & 0xFFFF).arg(ls >> 16).arg(ls & 0xFFFF);
}

// A failed read has to clear every getter, not just return false, so callers that ignore the
// result see zeros and no half-read version.
void ExpectEmpty(const CFileVersionInfo& info)
{
    EXPECT_FALSE(info.IsValid());
    EXPECT_EQ(info.GetFileVersionMS(), 0u);
    EXPECT_EQ(info.GetFileVersionLS(), 0u);
    EXPECT_EQ(info.GetTranslation(), 0u);
    EXPECT_EQ(info.GetTranslationCount(), 0);
}

class FileVersionInfoTest : public TempDirTest {};

} // namespace

TEST_F(FileVersionInfoTest, RunningProgramCarriesTheProjectVersion)
{
    CFileVersionInfo info;
    // The note's address lies in the running program, so the module lookup leads back to this
    // test's own executable.
    ASSERT_TRUE(info.CreateFromModule(ProgramVersionNote()));
    EXPECT_EQ(VersionOf(info), QStringLiteral(RAILVIEW_VERSION));
    EXPECT_EQ(info.GetTranslation(), kVersionTranslation);
    EXPECT_EQ(info.GetTranslationCount(), 1);

    // The same record read from the file on disk.
    CFileVersionInfo fromFile;
    ASSERT_TRUE(fromFile.CreateFromFile(VersionFiles::ThisProgram()));
    EXPECT_EQ(VersionOf(fromFile), QStringLiteral(RAILVIEW_VERSION));
}

TEST_F(FileVersionInfoTest, ModuleIsFoundByAnyAddressInIt)
{
    // Code of a shared library: that library's file, which has no record.
    const QString library = CFileVersionInfo::ModuleFileName(reinterpret_cast<const void*>(&qVersion));
    // Only part of the file name is compared, as the folder and version suffix differ between
    // systems.
    EXPECT_TRUE(library.contains(QStringLiteral("libQt6Core"))) << library.toStdString();
    CFileVersionInfo info;
    // Finding the module is not enough: the library is located, but without a record the call
    // fails just as it does for a null address.
    EXPECT_FALSE(info.CreateFromModule(reinterpret_cast<const void*>(&qVersion)));
    ExpectEmpty(info);
    EXPECT_FALSE(info.CreateFromModule(nullptr));
    EXPECT_FALSE(info.CreateFromFile(QString()));
}

TEST_F(FileVersionInfoTest, FilesWithoutARecordGiveZeros)
{
    writeFile(QStringLiteral("text.txt"), "not a program");
    // The literal is split after \x7F because the E of ELF is a hex digit and would join the
    // escape. The length 7 covers 7F, the three letters and the three bytes 02 01 01; a hundred FF
    // bytes then stand where the rest of the header would be.
    writeFile(QStringLiteral("elf-head"), QByteArray("\x7F" "ELF\x02\x01\x01", 7) + QByteArray(100, '\xFF'));
    QFile program(VersionFiles::ThisProgram());
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    // The first 4096 bytes of a real program keep a genuine header whose offsets can point past
    // the end of the file.
    writeFile(QStringLiteral("cut"), program.read(4096));

    const QStringList files = {QStringLiteral(RAILVIEW_PLAIN_PROGRAM), path(QStringLiteral("text.txt")),
                               path(QStringLiteral("elf-head")), path(QStringLiteral("cut")),
                               path(QStringLiteral("missing")), path()};
    for (const QString& file : files) {
        // Names the file in any failure, including those reported from inside ExpectEmpty.
        SCOPED_TRACE(file.toStdString());
        CFileVersionInfo info;
        EXPECT_FALSE(info.CreateFromFile(file));
        ExpectEmpty(info);
    }
}

TEST_F(FileVersionInfoTest, RecordIsReadFieldByField)
{
    const QString copy = path(QStringLiteral("program"));
    // The copy gets values unlike the build's own, so a match shows that they were read from this
    // file and not from the running program.
    ASSERT_TRUE(VersionFiles::CopyWithRecord(copy, [](VersionRecord& record) {
        record.fixed.fileVersionMS = Pair(3, 0);
        record.fixed.fileVersionLS = Pair(2, 1);
        record.translations[0] = 0x04E40407;
    }));
    CFileVersionInfo info;
    ASSERT_TRUE(info.CreateFromFile(copy));
    EXPECT_EQ(VersionOf(info), QStringLiteral("3.0.2.1"));
    EXPECT_EQ(info.GetTranslation(), 0x04E40407u);
}

TEST_F(FileVersionInfoTest, DamagedRecordsAreReset)
{
    struct Case {
        const char* name;
        // Applied to an otherwise good record, so each case fails for its one change alone.
        std::function<void(VersionRecord&)> edit;
    };
    const Case cases[] = {
        {"foreign signature", [](VersionRecord& r) { r.fixed.signature ^= 1; }},
        {"no translation", [](VersionRecord& r) { r.translationCount = 0; }},
        {"zero translation", [](VersionRecord& r) { r.translations[0] = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString copy = path(QStringLiteral("program"));
        ASSERT_TRUE(VersionFiles::CopyWithRecord(copy, [&](VersionRecord& record) {
            // The version is set to a nonzero value before the damage, so the zeros expected below
            // show that a refused record's version is not passed on.
            record.fixed.fileVersionMS = Pair(3, 0);
            c.edit(record);
        }));
        CFileVersionInfo info;
        EXPECT_FALSE(info.CreateFromFile(copy));
        ExpectEmpty(info);
    }

    // A count beyond the record's end is held to what the record has.
    const QString copy = path(QStringLiteral("program"));
    // Unlike the cases above, too large a count does not refuse the record: it stays valid and
    // 1000 is cut to 1.
    ASSERT_TRUE(VersionFiles::CopyWithRecord(copy, [](VersionRecord& r) { r.translationCount = 1000; }));
    CFileVersionInfo info;
    EXPECT_TRUE(info.CreateFromFile(copy));
    EXPECT_EQ(info.GetTranslationCount(), 1);
}

#ifdef RAILVIEW_PROGRAM_FILE
// Built only when the build names the main program's file; it checks that program on disk without
// running it.
TEST_F(FileVersionInfoTest, MainProgramCarriesTheProjectVersion)
{
    CFileVersionInfo info;
    ASSERT_TRUE(info.CreateFromFile(QStringLiteral(RAILVIEW_PROGRAM_FILE)));
    EXPECT_EQ(VersionOf(info), QStringLiteral(RAILVIEW_VERSION));
}
#endif
