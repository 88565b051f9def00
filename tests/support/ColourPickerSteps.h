#pragma once

#include "ModalDriver.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

// Where the colour picker's palette control draws swatch index (cube
// swatches only), by the control's own font, as the library lays it out.
inline QPoint SwatchCentre(QWidget& palette, int index)
{
    const QSize label = palette.fontMetrics().size(Qt::TextSingleLine, QStringLiteral("897"));
    const int left = label.width() + 3;
    const int top = label.height() + 3;
    const int s = std::min((palette.width() - left) / 18, (palette.height() - top) / 12);
    return {left + (index % 18) * s + s / 2, top + (index / 18) * s + s / 2};
}

// A step that picks a swatch of the colour picker dialog, then presses OK.
inline ModalDriver::Step PickAndConfirm(int swatch, bool* backgroundEnabled = nullptr)
{
    return [=](QWidget& dialog) {
        if (backgroundEnabled)
            *backgroundEnabled = ModalDriver::Find(dialog, "10102")->isEnabled();
        QWidget* palette = ModalDriver::Find(dialog, "1256");
        ModalDriver::ClickAt(dialog, "1256", SwatchCentre(*palette, swatch));
        ModalDriver::Click(dialog, "1");
    };
}
