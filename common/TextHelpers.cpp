/*
 * Converts between text and numbers, reads hex lists, and pads, compares and fills in texts. The
 * decimal readers share two parsers, leadingInteger and leadingNumber, which skip blanks, take one
 * sign and stop at the first character that does not fit. The public functions around them add the
 * length limits, defaults and clamping. A default therefore stands for an empty or overlong text,
 * not for one without digits, which reads as 0.
 */
#include "common/TextHelpers.h"

#include <QUuid>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

bool isBlank(QChar c)
{
    // The range from tab to carriage return covers codes 9 to 13; other Unicode spaces do not
    // count as blanks.
    const char16_t u = c.unicode();
    return u == ' ' || (u >= '\t' && u <= '\r');
}

// Where the digits start once leading blanks and one sign are passed.
qsizetype skipBlanksAndSign(const QString& text, bool& negative)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    negative = false;
    // Only one sign is taken: "  -12" gives position 3 and negative, while "--5" leaves the second
    // sign to the caller.
    if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-')) {
        negative = text.at(i) == '-';
        ++i;
    }
    return i;
}

// The C library's reading of a leading integer: blanks, a sign, digits;
// 0 when no digit follows; out-of-range values stop at the long limits.
long leadingInteger(const QString& text)
{
    bool negative = false;
    qsizetype i = skipBlanksAndSign(text, negative);
    // Accumulate as a negative number so LONG_MIN fits.
    long value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < '0' || u > '9')
            break;
        const int digit = u - '0';
        // Tests before multiplying, since signed overflow is undefined. With a 32-bit long and
        // value -214748364, the digit 8 still fits and gives exactly -2147483648; for the digit 9
        // the bound is -214748363, so it overflows.
        if (value < (LONG_MIN + digit) / 10)
            overflow = true;
        else
            value = value * 10 - digit;
    }
    if (overflow)
        return negative ? LONG_MIN : LONG_MAX;
    if (negative)
        return value;
    // LONG_MIN has no positive counterpart, so negating it would overflow.
    return value == LONG_MIN ? LONG_MAX : -value;
}

// The C library's reading of a leading decimal number, in the C locale.
double leadingNumber(const QString& text)
{
    bool negative = false;
    qsizetype i = skipBlanksAndSign(text, negative);
    const QByteArray rest = text.mid(i).toLatin1();
    // from_chars accepts a minus of its own, so "--5" would otherwise be read as a number.
    if (rest.startsWith('-'))
        return 0; // a second sign
    double value = 0;
    const auto result = std::from_chars(rest.constData(), rest.constData() + rest.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone; the C library gives the limits.
        const auto digits = rest.left(int(result.ptr - rest.constData()));
        // A negative exponent marks a value too small to hold: "1e-999" gives 0, "1e999" gives
        // HUGE_VAL.
        const bool tiny = digits.contains("e-") || digits.contains("E-");
        value = tiny ? 0.0 : HUGE_VAL;
    } else if (result.ec != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

}

int LeadingInt(const QString& text)
{
    // Matters where long is wider than int: 3000000000 becomes 2147483647.
    return int(std::clamp<long>(leadingInteger(text), INT_MIN, INT_MAX));
}

int TextToInt(const QString& text, int defaultValue)
{
    // Nine characters give at most 999999999, which fits an int, so the cast below loses nothing.
    // Blanks and the sign count towards the nine.
    if (text.isEmpty() || text.size() > 9)
        return defaultValue;
    return int(leadingInteger(text));
}

long TextToLong(const QString& text, long defaultValue)
{
    if (text.isEmpty())
        return defaultValue;
    return leadingInteger(text);
}

float TextToFloat(const QString& text, float defaultValue)
{
    if (text.isEmpty() || text.size() > 9)
        return defaultValue;
    return float(leadingNumber(text));
}

double TextToDouble(const QString& text, double defaultValue)
{
    return text.isEmpty() ? defaultValue : leadingNumber(text);
}

QString IntToText(int value)
{
    // A settings save writes hundreds of small numbers: each of those is one
    // string made once and shared, not a new one at every write.
    constexpr int kFirst = -1;
    // With kFirst this covers -1 to 999; -1 is at index 0 and 999 at index 1000, while 1000 is
    // made anew.
    constexpr int kCount = 1001;
    static const std::vector<QString> small = [] {
        std::vector<QString> texts;
        texts.reserve(kCount);
        for (int n = kFirst; n < kFirst + kCount; ++n)
            texts.push_back(QString::number(n));
        return texts;
    }();
    if (value >= kFirst && value < kFirst + kCount)
        return small[size_t(value - kFirst)];
    return QString::number(value);
}

QString LongToText(long value)
{
    return QString::number(value);
}

QString FloatToText(float value)
{
    return QString::number(double(value), 'f', 2);
}

int CheckNumberText(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const int value = TextToInt(text, -999);
    // Writing the number back exposes any other spelling: "007" gives 7, then "7", and so -1. The
    // -999 for a text over nine characters fails the first test.
    return value >= 0 && IntToText(value) == text ? 1 : -1;
}

int HexDigitValue(const QString& digit, bool& invalid)
{
    invalid = false;
    // An empty text or one of several characters is invalid too.
    if (digit.size() == 1) {
        const char16_t u = digit.at(0).unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
    }
    invalid = true;
    return 0;
}

int HexToByte(const QString& text, bool& invalid)
{
    invalid = false;
    const QString digits = text.trimmed().toUpper();
    // A text of blanks only also ends here, with 255 and invalid left false.
    if (digits.isEmpty())
        return 255;
    bool bad = false;
    int value = HexDigitValue(digits.left(1), bad);
    // Kept now, because the next HexDigitValue call overwrites bad.
    invalid = bad;
    if (digits.size() >= 2) {
        // "1f" gives 1 * 16 + 15 = 31; a lone "F" gives 15. For "123" the value is 18, with
        // invalid set.
        value = value * 16 + HexDigitValue(digits.mid(1, 1), bad);
        invalid = invalid || bad || digits.size() > 2;
    }
    return value;
}

std::vector<quint16> ParseHexList(const QString& text, bool& invalid)
{
    invalid = false;
    std::vector<quint16> bytes;
    for (const QString& piece : text.split(',')) {
        if (piece.isEmpty())
            continue;
        bool bad = false;
        // A bad piece keeps its place in the list: "1,G,2" gives 1, 0, 2 with invalid set. A piece
        // of blanks is not empty and gives 255.
        bytes.push_back(quint16(HexToByte(piece, bad)));
        invalid = invalid || bad;
    }
    return bytes;
}

QString PadText(const QString& text, const QString& fill, int width, bool leftAligned)
{
    if (width <= 0)
        return {};
    // One fill per column is enough for any fill that is not empty; the cut below removes the
    // surplus. "ab" with "0" and width 5 gives "ab000" left-aligned, else "000ab".
    const QString padding = fill.repeated(width);
    return leftAligned ? (text + padding).left(width) : (padding + text).right(width);
}

QString NewGuidText(const QString& separator)
{
    const QUuid id = QUuid::createUuid();
    auto hex = [](uint value) { return QString::number(value, 16); };
    QString tail;
    // Each byte is written without a leading zero, so the groups vary in length and cannot be cut
    // apart by position.
    for (int i = 2; i < 8; ++i)
        tail += hex(id.data4[i]);
    return QStringList{hex(id.data1), hex(id.data2), hex(id.data3),
                       hex(id.data4[0]) + hex(id.data4[1]), tail}
        .join(separator);
}

bool StringArrayContains(const QStringList& list, const QString& text)
{
    return list.contains(text, Qt::CaseSensitive);
}

bool StringArraysEqual(const QStringList* first, const QStringList* second)
{
    // Two null lists are not equal either.
    return first && second && *first == *second;
}

bool StringArraysSameItems(const QStringList& first, const QStringList& second)
{
    if (first.size() != second.size())
        return false;
    // Each item of the second list can be matched once, so duplicates count: a, a, b against a, b,
    // b fails at the second a. With equal sizes, checking one direction is enough.
    std::vector<bool> used(size_t(second.size()), false);
    for (const QString& item : first) {
        bool found = false;
        for (qsizetype j = 0; j < second.size() && !found; ++j) {
            if (!used[size_t(j)] && second.at(j) == item) {
                used[size_t(j)] = true;
                found = true;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

QString FormatMessageText(const QString& text, const QString& insert)
{
    // Works on a copy, as replace changes the string in place, and fills in every "%1", not just
    // the first.
    return QString(text).replace(QStringLiteral("%1"), insert);
}
