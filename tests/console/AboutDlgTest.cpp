/*
 * Checks the version line of the About box for the running program, for a program without a
 * version record, and for a copy whose record is edited between openings. Every check goes through
 * one helper that shows the box, reads its label and hides it again, because the text is filled in
 * by showing and not by construction.
 */
#include "app/console/AboutDlg.h"

#include "TempDirTest.h"
#include "VersionFiles.h"

#include <QLabel>

#include <gtest/gtest.h>

using VersionFiles::Pair;

namespace {

class AboutDlgTest : public TempDirTest {
protected:
    // Opens the box as the program does and returns what it shows.
    static QString Shown(CAboutDlg& box)
    {
        // Showing comes before reading: a box that was never shown still has an empty version
        // text.
        box.show();
        const QString shown = box.findChild<QLabel*>(QStringLiteral("version"))->text();
        // The label on screen and the getter must agree at each opening.
        EXPECT_EQ(shown, box.GetVersionText());
        box.hide();
        return shown;
    }
};

} // namespace

TEST_F(AboutDlgTest, ShowsTheRunningProgramsVersion)
{
    CAboutDlg box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About Me"));
    EXPECT_TRUE(box.GetVersionText().isEmpty());
    EXPECT_EQ(Shown(box), QStringLiteral("Version: " RAILVIEW_VERSION));
}

TEST_F(AboutDlgTest, ProgramWithoutRecordShowsZeros)
{
    CAboutDlg box(nullptr, QStringLiteral(RAILVIEW_PLAIN_PROGRAM));
    EXPECT_EQ(Shown(box), QStringLiteral("Version: 0.0.0.0"));
}

TEST_F(AboutDlgTest, EachOpeningReadsTheFileAnew)
{
    const QString program = path(QStringLiteral("railview"));
    // The two pairs hold the four parts in order, so Pair(3, 0) and Pair(2, 1) read as 3.0.2.1.
    ASSERT_TRUE(VersionFiles::CopyWithRecord(program, [](VersionRecord& record) {
        record.fixed.fileVersionMS = Pair(3, 0);
        record.fixed.fileVersionLS = Pair(2, 1);
    }));
    CAboutDlg box(nullptr, program);
    EXPECT_EQ(Shown(box), QStringLiteral("Version: 3.0.2.1"));
    // A second opening of an unchanged file must give the same line, not one added to the first.
    EXPECT_EQ(Shown(box), QStringLiteral("Version: 3.0.2.1"));

    // An update replaced the file between two openings.
    ASSERT_TRUE(VersionFiles::EditRecord(program, [](VersionRecord& record) {
        // 65535 is the largest value a 16-bit half can hold; it must show unsigned and not spill
        // into its neighbour.
        record.fixed.fileVersionMS = Pair(65535, 12);
        record.fixed.fileVersionLS = Pair(0, 7);
    }));
    EXPECT_EQ(Shown(box), QStringLiteral("Version: 65535.12.0.7"));
    CAboutDlg second(nullptr, program);
    EXPECT_EQ(Shown(second), QStringLiteral("Version: 65535.12.0.7"));
}
