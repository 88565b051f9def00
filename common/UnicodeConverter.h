#pragma once

#include <QByteArray>
#include <QString>

// Conversions at the edges of the system: UTF-8 from peers, code pages and
// UTF-8 to devices, lenient UTF-8 for the emulated screen. A null result
// (isNull()) stands for "no conversion".
class CUnicodeConverter {
public:
    // Windows-1252 bytes; null for an empty text or a failed conversion.
    static QByteArray WideToAnsi(const QString& text);
    // UTF-8 bytes; an empty text gives an empty, non-null array.
    static QByteArray WideToUtf8(const QString& text, int* length = nullptr);
    // Bytes in the code page ("?" for what it cannot hold); null and length
    // 0 for an empty text, an unknown page or a failed conversion.
    static QByteArray WideToCodePage(const QString& text, int codePage, int* length = nullptr);

    // A text file as people keep them: UTF-8, or Windows-1252 for bytes
    // that are no valid UTF-8 (files written by older systems).
    static QString TextFileToWide(const QByteArray& bytes);
    // Null when the conversion gives nothing.
    static QString Utf8ToWide(const char* bytes);
    static QString Utf8ToWideN(const char* bytes, int count);
    // The first UTF-16 unit of one terminated UTF-8 sequence, 0 for none.
    static char16_t Utf8SequenceToChar(const char* sequence);

    static bool IsUtf8Trail(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }
    static bool IsUtf8Lead2(unsigned char byte) { return byte >= 0xC0 && byte <= 0xDF; }
    static bool IsUtf8Lead3(unsigned char byte) { return byte >= 0xE0 && byte <= 0xEF; }
    static bool IsUtf8Lead4(unsigned char byte) { return byte >= 0xF0 && byte <= 0xF7; }

    // One unit per character cell from any bytes: whole sequences become
    // their (first) unit, every other byte stands for itself. The output
    // holds at least count units; returns the units written.
    static int DecodeUtf8Bytes(char16_t* out, const unsigned char* in, int count);
};
