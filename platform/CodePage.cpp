/*
 * Converts text to bytes in encode(), where iconv handles whole runs and the loop steps in when it
 * stops, and bytes to text in decode(), which for pages other than UTF-8 looks each byte up in a
 * 256-entry table. Both get the converter's name from iconvName(), so a page missing there encodes
 * to a null array and decodes to question marks. The tables are shared between threads behind one
 * mutex and stay for the life of the process.
 */
#include "platform/CodePage.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <mutex>

QByteArray CodePage::iconvName(int codePage)
{
    switch (codePage) {
    case 437: return QByteArrayLiteral("IBM437");
    case 850: return QByteArrayLiteral("IBM850");
    case 852: return QByteArrayLiteral("IBM852");
    case 857: return QByteArrayLiteral("IBM857");
    case kAnsi: return QByteArrayLiteral("CP1252");
    case Utf8: return QByteArrayLiteral("UTF-8");
    default: return {};
    }
}

namespace {

class Converter {
public:
    // iconv_open() reports failure with the handle -1, not null; valid() tests for it, and such a
    // handle must not reach iconv_close().
    explicit Converter(const QByteArray& target)
        : m_handle(iconv_open(target.constData(), "UTF-16LE")) {}
    ~Converter()
    {
        if (valid())
            iconv_close(m_handle);
    }
    // A copy would close the same handle twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_handle != reinterpret_cast<iconv_t>(-1); }
    iconv_t handle() const { return m_handle; }

private:
    iconv_t m_handle;
};

// Units that make up the character at the start of the input: a whole
// surrogate pair, or one unit.
size_t characterBytes(const char16_t* unit, size_t unitsLeft)
{
    if (unitsLeft >= 2 && QChar::isHighSurrogate(unit[0]) && QChar::isLowSurrogate(unit[1]))
        return 4;
    return 2;
}

}

QByteArray CodePage::encode(const QString& text, int codePage)
{
    const QByteArray name = iconvName(codePage);
    if (name.isEmpty())
        return {};
    Converter converter(name);
    if (!converter.valid())
        return {};

    // Every page here needs at most four bytes for one UTF-16 unit.
    QByteArray out(text.size() * 4, '\0');
    char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.constData()));
    size_t inLeft = size_t(text.size()) * 2;
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());

    // For "A", U+1F600, "B" in page 437, iconv stops at the pair D83D DE00 with "A" written; the
    // loop skips its 4 bytes, writes one "?" and resumes at "B", giving "A?B".
    while (inLeft > 0) {
        if (iconv(converter.handle(), &in, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
        // iconv leaves "in" at the character it refused, so just that one is skipped. Another
        // error, such as a full output, gives no partial text.
        if (errno != EILSEQ && errno != EINVAL)
            return {};
        // A character the page cannot hold, or a lone surrogate.
        const size_t skip = std::min(inLeft,
            characterBytes(reinterpret_cast<const char16_t*>(in), inLeft / 2));
        in += skip;
        inLeft -= skip;
        if (outLeft == 0)
            return {};
        *outPtr++ = '?';
        --outLeft;
    }
    out.truncate(int(outPtr - out.data()));
    return out;
}

namespace {

using ByteTable = std::array<char32_t, 256>;

ByteTable buildByteTable(const QByteArray& name)
{
    ByteTable table;
    table.fill(U'?');
    if (name.isEmpty())
        return table;
    iconv_t cd = iconv_open("UTF-32LE", name.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return table;
    for (int byte = 0; byte < 256; ++byte) {
        char in = char(byte);
        unsigned char out[8] = {};
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        // Returns the converter to its initial state, so a byte that failed does not affect the
        // next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Exactly four bytes written means one code point. Byte 0x80 of page 1252 gives AC 20 00
        // 00, which combines to U+20AC; otherwise the "?" stays.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) && outLeft == sizeof out - 4)
            table[byte] = char32_t(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
    }
    iconv_close(cd);
    return table;
}

// Built once per page; decoding runs on every received or mirrored text.
const ByteTable& byteTableOf(int codePage)
{
    // The byte tables built so far.
    static std::mutex mutex;
    static std::map<int, ByteTable> tables;
    std::lock_guard lock(mutex);
    auto it = tables.find(codePage);
    if (it == tables.end())
        it = tables.emplace(codePage, buildByteTable(codePage == CodePage::Utf8 ? QByteArray() : CodePage::iconvName(codePage))).first;
    // The reference outlives the lock: map nodes do not move when others are added, and a table is
    // not changed once stored.
    return it->second;
}

}

char32_t CodePage::decodeByte(quint8 byte, int codePage)
{
    return byteTableOf(codePage)[byte];
}

QString CodePage::decode(const QByteArray& bytes, int codePage)
{
    if (codePage == Utf8)
        return QString::fromUtf8(bytes);
    const ByteTable& table = byteTableOf(codePage);
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const char32_t ch = table[quint8(byte)];
        text.append(QString::fromUcs4(&ch, 1));
    }
    return text;
}
