#pragma once

#include <QString>
#include <QStringList>

// The indexes of the database file as the program under test made it. The
// load test writes its routing (and the served orders) through this
// build's order database, which adds the indexes of its own version on
// open; an older program must run on its own indexes, or the comparison
// measures this build's schema twice.
class CLoadSchema {
public:
    // Reads the file's index names; false, with a line saying why, when it
    // cannot be read or holds no table of the program yet.
    bool Read(const QString& path);
    // Drops every index the file did not have when read.
    bool DropOthers(const QString& path) const;

private:
    static bool Names(const QString& path, QStringList& names);

    QStringList m_indexes;
};
