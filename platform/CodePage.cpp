#include "platform/CodePage.h"

#include <cerrno>
#include <iconv.h>

QByteArray CodePage::iconvName(int codePage)
{
    switch (codePage) {
    case 437: return QByteArrayLiteral("IBM437");
    case 850: return QByteArrayLiteral("IBM850");
    case 852: return QByteArrayLiteral("IBM852");
    case 857: return QByteArrayLiteral("IBM857");
    case Ansi: return QByteArrayLiteral("CP1252");
    case Utf8: return QByteArrayLiteral("UTF-8");
    default: return {};
    }
}

namespace {

class Converter {
public:
    explicit Converter(const QByteArray& target)
        : m_handle(iconv_open(target.constData(), "UTF-16LE")) {}
    ~Converter()
    {
        if (valid())
            iconv_close(m_handle);
    }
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

    while (inLeft > 0) {
        if (iconv(converter.handle(), &in, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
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
