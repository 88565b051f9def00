#pragma once

#include <QByteArray>
#include <QString>

// Encodes and decodes text in the code pages that devices take, by their Windows numbers.
// The controllers use 437, 850, 852 and 857; ticket printers and other byte
// devices take 1252.
class CodePage {
public:
    static constexpr int kAnsi = 1252;
    static constexpr int Utf8 = 65001;

    // The iconv name of a code page; empty when this port does not know it.
    static QByteArray iconvName(int codePage);

    // The text in the code page; a character the page cannot hold becomes
    // "?". A null array when the page is unknown or the converter fails.
    static QByteArray encode(const QString& text, int codePage);

    // Bytes of a single-byte page as text (UTF-8 is decoded leniently); a
    // byte the page does not define reads as "?", and so does every byte of
    // an unknown page.
    static QString decode(const QByteArray& bytes, int codePage);
    static char32_t decodeByte(quint8 byte, int codePage);
};
