/*
 * Stores the attribute in the button's palette and converts it back on demand, so there is no
 * separate field to keep in step.
 */
#include "app/console/AttributeButton.h"

#include <QPainter>
#include <QPixmap>

CAttributeButton::CAttributeButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    setAutoFillBackground(true);
    setIcon(ChartIcon());
    setIconSize(QSize(16, 16));
}

void CAttributeButton::SetAttribute(AttrWord attribute)
{
    QPalette colours = palette();
    // All three groups are set so that the colours stay the same when the window loses focus or
    // the button is disabled. GetAttribute reads the Active group alone.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Button, CVX256Attr::GetBackRGB(attribute));
        colours.setColor(group, QPalette::ButtonText, CVX256Attr::GetForeRGB(attribute));
    }
    setPalette(colours);
}

AttrWord CAttributeButton::GetAttribute() const
{
    return CVX256Attr::MakeAttr(palette().color(QPalette::Active, QPalette::ButtonText),
                                palette().color(QPalette::Active, QPalette::Button));
}

QIcon CAttributeButton::ChartIcon()
{
    QPixmap chart(16, 16);
    QPainter painter(&chart);
    const int indexes[4] = {180, 30, 5, 230};
    // Fills a 2 x 2 grid of 8-pixel squares: i = 2 gives x 0, y 8, the lower left one.
    for (int i = 0; i < 4; ++i)
        painter.fillRect((i % 2) * 8, (i / 2) * 8, 8, 8, CVX256Attr::IndexToRGB(indexes[i]));
    painter.end();
    return QIcon(chart);
}
