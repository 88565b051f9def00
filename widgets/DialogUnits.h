#pragma once

#include <QRect>

// Places controls the way a dialog template sized in dialog units would,
// for the template font's base units (an 8-point sans serif: a dialog unit
// is 1.5 pixels wide and 1.625 pixels high).
class DialogUnits {
public:
    static constexpr int ToX(int units) { return units * 3 / 2; }
    static constexpr int ToY(int units) { return units * 13 / 8; }
    static QRect Rect(int x, int y, int width, int height)
    {
        return QRect(ToX(x), ToY(y), ToX(width), ToY(height));
    }
    static QSize Size(int width, int height) { return QSize(ToX(width), ToY(height)); }
};
