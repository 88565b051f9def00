#pragma once

#include "common/VX256Attr.h"

#include <QPushButton>

// A button that shows a colour attribute: its face in the background colour,
// its text in the foreground colour. The attribute is read back from those
// two colours, so what the button shows is what a command sends.
class CAttributeButton : public QPushButton {
    Q_OBJECT
public:
    explicit CAttributeButton(const QString& text, QWidget* parent = nullptr);

    void SetAttribute(AttrWord attribute);
    AttrWord GetAttribute() const;

    // A small colour-chart icon for buttons that pick colours.
    static QIcon ChartIcon();
};
