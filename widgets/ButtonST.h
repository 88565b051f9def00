#pragma once

#include <QColor>
#include <QPushButton>
#include <array>

// A push button with its own background and text colour for each of its
// three states (pointer over it, pointer away, focused). Selectors 6 and 7
// set the background or text colour of all three at once and keep the last
// value, so a colour button can be read back from them.
class CButtonST : public QPushButton {
    Q_OBJECT
public:
    enum ColorSelector {
        BackIn = 0,
        ForeIn = 1,
        BackOut = 2,
        ForeOut = 3,
        BackFocus = 4,
        ForeFocus = 5,
        BackAll = 6,
        ForeAll = 7,
    };

    explicit CButtonST(QWidget* parent = nullptr);

    // False, changing nothing, for a selector outside 0-7.
    bool SetColor(int selector, const QColor& colour, bool repaint = true);
    // An invalid colour for a selector outside 0-7.
    QColor GetColor(int selector) const;
    // Where the text is drawn: inside the frame, right of the icon.
    QRect TextRect() const;

Q_SIGNALS:
    // The button lost the focus to next (null when it left the window).
    void focusLeft(QWidget* next);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    static constexpr int kSelectorCount = 8;
    static constexpr int kIconGap = 4;

    QRect ContentRect() const;

    std::array<QColor, kSelectorCount> m_colours;
};
