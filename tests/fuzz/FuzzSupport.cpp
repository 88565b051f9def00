/*
 * Gives the fuzz targets their process-wide state and their input and socket helpers. SetUpOnce
 * has to run first: it creates the Qt application and the temporary folder held in workDir, which
 * the folder functions dereference without a check. A target then typically writes its input with
 * WriteFile and may empty the folder with ClearWorkFolder between inputs. CutStream and SendAll
 * use none of that state. Failures detected here end in Fail, which prints the reason and aborts.
 */
#include "FuzzSupport.h"

#include "common/Log.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <dirent.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>

namespace FuzzSupport {

namespace {

std::unique_ptr<QTemporaryDir> workDir;

} // namespace

void SetUpOnce(App app)
{
    // The first call decides the application type; later calls return here whatever they ask for.
    // A target that needs Widgets must therefore ask before a helper such as TheDatabase calls
    // this with the default.
    if (QCoreApplication::instance())
        return;
    // Qt keeps references to argc and argv for the application's lifetime, so they must outlive
    // this call.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (app == App::Widgets) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    } else {
        new QCoreApplication(argc, argv);
    }
    const QString memory = QStringLiteral("/dev/shm");
    workDir = QFileInfo(memory).isWritable() ? std::make_unique<QTemporaryDir>(memory + QStringLiteral("/railview-fuzz-XXXXXX"))
                                             : std::make_unique<QTemporaryDir>();
    if (!workDir->isValid() || !QDir::setCurrent(workDir->path()))
        Fail("no work folder");
    // Millions of inputs would otherwise fill the log folder.
    theLog.SetLevel(CLog::Off);
}

QString WorkFolder()
{
    return workDir->path();
}

QString WriteFile(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = workDir->filePath(name);
    // Lets a name contain a subfolder, as in "Language/fuzz.xml".
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        Fail("cannot write the input file");
    return path;
}

std::vector<QString> WorkFolderEntries()
{
    DIR* dir = ::opendir(QFile::encodeName(workDir->path()).constData());
    if (!dir)
        Fail("the work folder cannot be listed");
    std::vector<QString> names;
    while (const dirent* entry = ::readdir(dir)) {
        // ClearWorkFolder deletes whatever is listed, so "." and ".." would take the work folder
        // and its parent with them.
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            names.push_back(QFile::decodeName(entry->d_name));
    }
    ::closedir(dir);
    return names;
}

void ClearWorkFolder()
{
    // Removed by name: a target clears the folder at every input.
    for (const QString& name : WorkFolderEntries()) {
        const QString path = workDir->filePath(name);
        // A folder is refused by unlink.
        if (::unlink(QFile::encodeName(path).constData()) != 0)
            QDir(path).removeRecursively();
    }
}

std::vector<QByteArray> CutStream(const uint8_t* data, size_t size)
{
    std::vector<QByteArray> chunks;
    if (size == 0)
        return chunks;
    // Capped so that the length bytes stay inside the input. For the ten bytes 2, 4, 0 and seven
    // more, cuts is 2, the lengths are 5 and 1, and the chunks hold 5, 1 and 1 bytes.
    const size_t cuts = std::min<size_t>(data[0] % 8, size - 1);
    const uint8_t* lengths = data + 1;
    size_t at = 1 + cuts;
    for (size_t turn = 0; at < size; ++turn) {
        const size_t wanted = cuts == 0 ? size - at : size_t(lengths[turn % cuts]) + 1;
        const size_t count = std::min(wanted, size - at);
        chunks.emplace_back(reinterpret_cast<const char*>(data + at), qsizetype(count));
        at += count;
    }
    return chunks;
}

void SendAll(int fd, const QByteArray& bytes)
{
    for (qsizetype sent = 0; sent < bytes.size();) {
        // With MSG_NOSIGNAL a closed peer yields an error to report instead of a SIGPIPE that
        // kills the process silently.
        const ssize_t got = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            std::fprintf(stderr, "fuzz target: send failed (%s)\n", std::strerror(errno));
            Fail("send to loopback failed");
        }
        sent += got;
    }
}

void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz target: %s\n", what);
    std::abort();
}

} // namespace FuzzSupport
