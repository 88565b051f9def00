/*
 * Turns code page bytes into Unicode through four lookup tables of 256 entries. The first call,
 * from either public method, builds all tables with iconv; after that decoding is plain indexing.
 * The tables are not changed once built, so threads can share them.
 */
#include "tools/vxsim/CodePageDecoder.h"

#include <array>
#include <iconv.h>
#include <mutex>

namespace {

using Table = std::array<char32_t, 256>;

// Entries start as '?' and are replaced only where iconv succeeds. A page that iconv does not know
// therefore reads as '?' throughout.
Table buildTable(const char* name)
{
    Table table;
    table.fill(U'?');
    iconv_t cd = iconv_open("UTF-32LE", name);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return table;
    for (int byte = 0; byte < 256; ++byte) {
        char in = static_cast<char>(byte);
        char out[8] = {};
        char* inPtr = &in;
        char* outPtr = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof(out);
        // Puts the converter back into its initial state, so a byte that failed cannot affect the
        // next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Of the 8 bytes of room, 4 left means exactly one UTF-32 character came out. Byte 0x82 of
        // IBM437 gives E9 00 00 00, low byte first, which is U+00E9.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && outLeft == 4) {
            table[byte] = static_cast<char32_t>(static_cast<quint8>(out[0]) | (static_cast<quint8>(out[1]) << 8)
                                                | (static_cast<quint8>(out[2]) << 16) | (static_cast<quint8>(out[3]) << 24));
        }
    }
    iconv_close(cd);
    return table;
}

const Table& tableOf(int codePageType)
{
    static const char* const names[] = {"IBM437", "IBM850", "IBM852", "IBM857"};
    static std::array<Table, 4> tables;
    static std::once_flag once;
    // call_once makes other threads wait until all four tables are filled.
    std::call_once(once, [] {
        for (int i = 0; i < 4; ++i)
            tables[i] = buildTable(names[i]);
    });
    return tables[codePageType >= 0 && codePageType < 4 ? codePageType : 0];
}

} // namespace

char32_t CCodePageDecoder::DecodeByte(quint8 byte, int codePageType)
{
    return tableOf(codePageType)[byte];
}

QString CCodePageDecoder::Decode(const QByteArray& bytes, int codePageType)
{
    const Table& table = tableOf(codePageType);
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        // char may be signed, and without the cast bytes from 0x80 up would become negative
        // indexes.
        const char32_t ch = table[static_cast<quint8>(byte)];
        text.append(QString::fromUcs4(&ch, 1));
    }
    return text;
}
