/*
 * Splits a ticket template in two passes, first in front of each "<" and then behind each ">",
 * which leaves a tag alone in its piece. Parse then joins neighbouring pieces that are no tags
 * into one token.
 */
#include "screen/ParsePrinterSetting.h"

#include "screen/Tokenizer.h"

namespace {

bool IsTag(const QString& part)
{
    return part.contains(QLatin1Char('<')) && part.contains(QLatin1Char('>'));
}

// Pieces that each start at a "<" (but the first).
QStringList CutAtOpenings(QString text)
{
    const CTokenizer tokenizer;
    QStringList pieces;
    QString piece;
    bool found = false;
    bool previousFound = false;
    while (!text.isEmpty()) {
        tokenizer.NextToken(piece, text, QStringLiteral("<"), true, found);
        // The tokenizer drops the "<" it stops at, so it is put back on the piece that follows:
        // "ab<cr>" gives "ab" and "<cr>".
        pieces.append(previousFound ? QStringLiteral("<") + piece : piece);
        previousFound = found;
    }
    return pieces;
}

// Each piece cut behind its ">"s.
QStringList CutAtClosings(const QStringList& pieces)
{
    const CTokenizer tokenizer;
    QStringList parts;
    QString part;
    bool found = false;
    for (QString piece : pieces) {
        while (!piece.isEmpty()) {
            tokenizer.NextToken(part, piece, QStringLiteral(">"), true, found);
            parts.append(found ? part + QLatin1Char('>') : part);
        }
    }
    return parts;
}

} // namespace

int CParsePrinterSetting::Parse(QString ticketTemplate, QStringList& tokens) const
{
    ticketTemplate += QStringLiteral("<cr>");
    ticketTemplate.remove(QLatin1Char('\r'));
    ticketTemplate.remove(QLatin1Char('\n'));

    // Literal runs join up, so two never stand side by side.
    for (const QString& part : CutAtClosings(CutAtOpenings(ticketTemplate))) {
        // A "<" that is never closed stays literal: "a<b<cr>" gives "a<b" and "<cr>". Literal text
        // at the start also joins a literal token already in the caller's list.
        if (!IsTag(part) && !tokens.isEmpty() && !IsTag(tokens.last()))
            tokens.last() += part;
        else
            tokens.append(part);
    }
    return int(tokens.size());
}
