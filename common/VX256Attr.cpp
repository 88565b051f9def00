/*
 * Maps palette indexes to colours by arithmetic instead of a table, finds an index by searching
 * that same mapping, and splits or joins the background and foreground bytes of an AttrWord.
 */
#include "common/VX256Attr.h"

#include "common/GlobalFunction.h"

QColor CVX256Attr::IndexToRGB(int index)
{
    if (index >= 0 && index <= 215) {
        // Each base-6 digit of the index darkens one channel by 51: 37 has the digits 1, 0, 1 and
        // gives (204, 255, 204).
        return QColor(255 - 51 * ((index / 36) % 6),
                      255 - 51 * ((index / 6) % 6),
                      255 - 51 * (index % 6));
    }
    if (index >= 224 && index <= 239) {
        const int grey = 17 * (index - 224);
        return QColor(grey, grey, grey);
    }
    return QColor(0, 0, 0);
}

int CVX256Attr::RGBToIndex(const QColor& colour)
{
    const QRgb wanted = colour.rgb();
    // Black is therefore found at 215, and grey 51 at 172 in the cube before the ramp.
    for (int index = 0; index < 256; ++index) {
        if (IndexToRGB(index).rgb() == wanted)
            return index;
    }
    return -1;
}

QColor CVX256Attr::GetBackRGB(AttrWord attr)
{
    return IndexToRGB(GetBackIndex(attr));
}

QColor CVX256Attr::GetForeRGB(AttrWord attr)
{
    return IndexToRGB(GetForeIndex(attr));
}

int CVX256Attr::GetBackIndex(AttrWord attr)
{
    return CGlobalFunction::HiByte(attr);
}

int CVX256Attr::GetForeIndex(AttrWord attr)
{
    return CGlobalFunction::LoByte(attr);
}

AttrWord CVX256Attr::MakeAttr(const QColor& fore, const QColor& back)
{
    return AttrWord(CGlobalFunction::MakeWord(RGBToIndex(back), RGBToIndex(fore)));
}
