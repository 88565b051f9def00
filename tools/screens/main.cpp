// Renders every page and dialog of the settings library and of the main
// program into PNG files, on a sample settings folder.
#include "ScreenCatalog.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 2 || args[1].startsWith('-')) {
        std::fprintf(stderr, "usage: screens FOLDER\n");
        return 2;
    }
    const QString out = QDir(args[1]).absolutePath();
    QDir().mkpath(out);
    // The dialogs read and write their files in the current folder and the
    // program's folder: both are the sample folder, so nothing lands beside
    // this program.
    QTemporaryDir work;
    if (!work.isValid() || !ScreenCatalog::UseSampleFolder(work.path())) {
        std::fprintf(stderr, "screens: cannot prepare the sample folder\n");
        return 1;
    }
    int written = 0;
    const int visited = ScreenCatalog::VisitAll([&](const QString& name, QWidget& window) {
        const QString file = QDir(out).filePath(name + ".png");
        if (window.grab().save(file))
            ++written;
        else
            std::fprintf(stderr, "screens: cannot write %s\n", qPrintable(file));
    });
    std::printf("%d of %d pages and dialogs written to %s\n", written, visited, qPrintable(out));
    return written == visited && visited > 0 ? 0 : 1;
}
