#pragma once

#include "common/XML.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

// The settings file parsed once and lent to every reader until the file
// changes on disk or is saved through the program. A borrowed document
// copies itself before its first change, so a reader that creates an
// element or a writer that changes values never touches what the others
// read; every answer equals that of a fresh read.
class SettingsFileCache {
public:
    // Fills a document as a fresh read of the file would; false when none
    // could be made. Sets readFile when the document is the file's own, not
    // one made in place of a missing or unreadable file. What the user must
    // be told goes into notices: they are shown once the cache's lock is
    // left, so no other reader waits while a person reads one.
    using Parser = std::function<bool(CXML& xml, bool& readFile, QStringList& notices)>;

    static SettingsFileCache& Instance();

    // Lends the parsed file at path (parsing it first when it changed) to
    // the document, cursor on its root.
    bool Lend(const QString& path, CXML& xml, const Parser& parse);
    // As Lend, for a document about to be changed and saved: the parsed
    // file is handed over, not copied, when nobody else reads it and no
    // OneVersion scope is open; the next lend parses the file again.
    bool Give(const QString& path, CXML& xml, const Parser& parse);
    // True when the document lent or given last was read from the file at
    // path as it is on disk now: what a fresh read would find there is
    // known without one.
    bool HoldsReadOf(const QString& path) const;
    // The next lend reads the file again.
    void Forget();
    // How often a file was parsed through the cache in this process.
    int ParseCount() const;

    // While one lives on a thread, that thread's lends after the first
    // trust the document the first one checked, so a load of every station
    // reads one version of the file, as from one open document, instead of
    // checking the file (byte for byte, just after it was written) at each
    // of thousands of lookups. A save through the program still shows at
    // once; a change made otherwise shows after the scope.
    class OneVersion {
    public:
        OneVersion();
        ~OneVersion();
        OneVersion(const OneVersion&) = delete;
        OneVersion& operator=(const OneVersion&) = delete;
    };

    // What identifies one version of a file on disk.
    struct Stamp {
        QString path;
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        bool operator==(const Stamp&) const = default;
    };

private:
    SettingsFileCache() = default;
    bool IsCurrent(const Stamp& stamp) const;
    // Lend's work; with give, the document goes to xml when it can.
    bool Hand(const QString& path, CXML& xml, const Parser& parse, bool give);
    // Hand's work under the lock; the parse's notices go to notices.
    bool HandLocked(const QString& path, CXML& xml, const Parser& parse, bool give, QStringList& notices);

    // The parsed document, its stamp and whether it is valid; re-entrant,
    // since a reload may be asked for while a lookup holds it. Never held
    // while a notice is shown.
    mutable std::recursive_mutex m_mutex;
    bool m_valid = false;
    bool m_readFile = false;
    Stamp m_stamp;
    // The file as it was read; compared only while its time is too recent
    // to tell two writes apart.
    QByteArray m_bytes;
    CXML m_parsed;
    // The document was given away: the stamp and bytes still tell what the
    // file held, for HoldsReadOf.
    bool m_given = false;
    // The path as the last lend named it, for the trust of a OneVersion scope.
    QString m_checkedPath;
    int m_parses = 0;
};
