#pragma once

#include <QString>

// Cuts a text into tokens at a separator, one token per call.
class CTokenizer {
public:
    CTokenizer() = default;

    // Cuts the first token off the rest and returns it (token holds it
    // too). Found tells whether the rest held the separator; without it the
    // token is the whole rest and the rest becomes empty. An empty separator
    // stands for ",". Unless keepLeading is set, separators at the start of
    // the rest are dropped first.
    QString NextToken(QString& token, QString& rest, const QString& separator, bool keepLeading, bool& found) const;
};
