#pragma once

#include <QByteArray>
#include <QString>

// Bytes of the controller's code pages 437, 850, 852 and 857 as text; any
// other type reads as 437. A byte a page does not define reads as "?".
class CCodePageDecoder {
public:
    static QString Decode(const QByteArray& bytes, int codePageType);
    static char32_t DecodeByte(quint8 byte, int codePageType);
};
