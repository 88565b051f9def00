#pragma once

#include <QColor>
#include <QLabel>

// A static text with a background and a text colour of its own.
class CColorStaticST : public QLabel {
    Q_OBJECT
public:
    explicit CColorStaticST(QWidget* parent = nullptr);

    void SetTextColor(const QColor& colour);
    void SetBkColor(const QColor& colour);
    QColor GetTextColor() const;
    QColor GetBkColor() const;
};
