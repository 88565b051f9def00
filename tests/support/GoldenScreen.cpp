/*
 * Compares a screen's text dump with a stored file, and a block of simulator cells with expected
 * colours. Both checks return an AssertionResult whose message carries the details, so a test can
 * use them in EXPECT_TRUE. A dump that differs is also saved to a folder fixed at build time.
 */
#include "GoldenScreen.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// A file that cannot be opened reads as empty, so a missing golden screen shows up as a difference
// from any non-empty dump.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString saveActual(const QString& name, const QString& dump)
{
    const QString folder = QStringLiteral(RAILVIEW_ACTUAL_SCREENS);
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name + QStringLiteral(".txt");
    // The target is replaced only by commit, so a failed write leaves an earlier dump intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("(not saved: %1)").arg(file.errorString());
    // The added newline is the one MatchesGoldenScreen strips, so a saved dump can serve as the
    // expected file unchanged.
    file.write(dump.toUtf8() + '\n');
    return file.commit() ? path : QStringLiteral("(not saved: %1)").arg(file.errorString());
}

} // namespace

::testing::AssertionResult MatchesGoldenScreen(const QString& name, const QString& dump)
{
    const QString path = QStringLiteral(RAILVIEW_FIXTURES "/screens/") + name + QStringLiteral(".txt");
    QString expected = readText(path);
    if (expected.endsWith(u'\n'))
        expected.chop(1);
    if (expected == dump)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "screen differs from " << path.toStdString() << "\n--- expected\n"
                                         << expected.toStdString() << "\n--- actual, saved as "
                                         << saveActual(name, dump).toStdString() << "\n"
                                         << dump.toStdString();
}

::testing::AssertionResult CellsHaveColours(const CSimScreen& screen, int column, int row, int width, int height,
                                            int background, int foreground)
{
    QStringList wrong;
    // Column 2 with width 3 checks columns 2, 3 and 4; a width or height of 0 checks nothing and
    // succeeds.
    for (int r = row; r < row + height; ++r) {
        for (int c = column; c < column + width; ++c) {
            const SimCell cell = screen.Cell(c, r);
            if (cell.background != background || cell.foreground != foreground)
                wrong << QStringLiteral("(%1,%2) %3/%4").arg(c).arg(r).arg(cell.background).arg(cell.foreground);
        }
    }
    if (wrong.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong.size() << " cells not " << background << "/" << foreground
                                         << " (background/foreground): " << wrong.join(u' ').toStdString();
}
