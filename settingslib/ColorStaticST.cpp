/*
 * Keeps both colours in the label's own palette, from which the getters read them; the background
 * shows because the constructor turns on automatic filling.
 */
#include "settingslib/ColorStaticST.h"

CColorStaticST::CColorStaticST(QWidget* parent) : QLabel(parent)
{
    setAutoFillBackground(true);
}

void CColorStaticST::SetTextColor(const QColor& colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
}

void CColorStaticST::SetBkColor(const QColor& colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
}

QColor CColorStaticST::GetTextColor() const
{
    return palette().color(QPalette::WindowText);
}

QColor CColorStaticST::GetBkColor() const
{
    return palette().color(QPalette::Window);
}
