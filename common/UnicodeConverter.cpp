/*
 * Converts text between QString and the bytes of peers, devices and files, keeping no state
 * between calls. The encoders leave the work to Qt or CodePage, then settle whether an empty
 * result is null, as only null stands for no conversion. DecodeUtf8Bytes checks sequences itself
 * and sends just the whole ones through Utf8SequenceToChar to Utf8ToWide.
 */
#include "common/UnicodeConverter.h"

#include "platform/CodePage.h"

#include <QStringDecoder>

#include <cstring>

QByteArray CUnicodeConverter::WideToAnsi(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QByteArray bytes = CodePage::encode(text, CodePage::kAnsi);
    return bytes.isEmpty() ? QByteArray() : bytes;
}

QByteArray CUnicodeConverter::WideToUtf8(const QString& text, int* length)
{
    QByteArray bytes = text.toUtf8();
    // A null text can encode to a null array; the empty literal keeps an empty text from looking
    // like a failed conversion.
    if (bytes.isNull())
        bytes = QByteArray("");
    if (length)
        *length = int(bytes.size());
    return bytes;
}

QByteArray CUnicodeConverter::WideToCodePage(const QString& text, int codePage, int* length)
{
    QByteArray bytes;
    if (!text.isEmpty())
        bytes = CodePage::encode(text, codePage);
    if (bytes.isEmpty())
        bytes = QByteArray();
    if (length)
        *length = int(bytes.size());
    return bytes;
}

QString CUnicodeConverter::Utf8ToWide(const char* bytes)
{
    if (!bytes || !*bytes)
        return {};
    return QString::fromUtf8(bytes);
}

QString CUnicodeConverter::Utf8ToWideN(const char* bytes, int count)
{
    if (!bytes || count <= 0)
        return {};
    return QString::fromUtf8(bytes, count);
}

char16_t CUnicodeConverter::Utf8SequenceToChar(const char* sequence)
{
    const QString text = Utf8ToWide(sequence);
    return text.isEmpty() ? char16_t(0) : text.at(0).unicode();
}

int CUnicodeConverter::DecodeUtf8Bytes(char16_t* out, const unsigned char* in, int count)
{
    int written = 0;
    int i = 0;
    while (i < count) {
        const unsigned char lead = in[i];
        int length = 1;
        if (IsUtf8Lead2(lead))
            length = 2;
        else if (IsUtf8Lead3(lead))
            length = 3;
        else if (IsUtf8Lead4(lead))
            length = 4;

        bool whole = length > 1 && i + length <= count;
        for (int k = 1; whole && k < length; ++k)
            whole = IsUtf8Trail(in[i + k]);

        // A stray or cut-off byte passes through as its own value and the scan moves on by one: E2
        // 82 at the end of the input gives U+00E2, then U+0082.
        if (lead < 0x80 || !whole) {
            out[written++] = lead;
            ++i;
            continue;
        }
        char sequence[5] = {};
        std::memcpy(sequence, in + i, size_t(length));
        // A four-byte sequence yields only its high surrogate: F0 9F 98 80 fills one cell with
        // D83D.
        out[written++] = Utf8SequenceToChar(sequence);
        i += length;
    }
    return written;
}

QString CUnicodeConverter::TextFileToWide(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // The error state is known only after the line above has decoded the bytes.
    return utf8.hasError() ? CodePage::decode(bytes, CodePage::kAnsi) : text;
}
