/*
 * Shortens rest in place, so a caller can loop on the same string. With "," and keepLeading unset,
 * ",,a,b" gives "a" and then "b", the last with found false.
 */
#include "screen/Tokenizer.h"

QString CTokenizer::NextToken(QString& token, QString& rest, const QString& separator, bool keepLeading,
                              bool& found) const
{
    const QString sep = separator.isEmpty() ? QStringLiteral(",") : separator;
    if (!keepLeading) {
        while (rest.startsWith(sep))
            rest.remove(0, sep.size());
    }
    const qsizetype at = rest.indexOf(sep);
    found = at >= 0;
    if (found) {
        token = rest.left(at);
        rest = rest.mid(at + sep.size());
    } else {
        token = rest;
        rest.clear();
    }
    return token;
}
