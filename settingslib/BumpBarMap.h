#pragma once

#include <QRect>
#include <QWidget>

#include <array>

// A picture of one bump-bar model: its 17 keys as coloured squares in two
// rows, each labelled with the key's name or, for the arrows and Enter, an
// icon. A click picks a key; the picked key is drawn raised.
class CBumpBarMap : public QWidget {
    Q_OBJECT
public:
    static constexpr int kKeyCount = 17;
    static constexpr int kUpperKeys = 6;

    explicit CBumpBarMap(QWidget* parent = nullptr);

    // Bump-bar type 0 Option-A .. 4 Option-E, 5 Option-G; redraws only on a
    // change.
    void SetModel(int model);
    int GetModel() const { return m_model; }
    int GetSelectedKey() const { return m_selected; }
    // Icon ids of the library's pictures for the names "Left Arrow", "Right
    // Arrow", "Up Arrow", "Down Arrow" and "Enter".
    void SetIcons(int left, int right, int up, int down, int enter);

    // The full square of a key in the current size; empty outside 0..16.
    QRect KeyRect(int key) const;
    // The first key whose square holds the point, or -1.
    int KeyAt(QPoint point) const;
    // The model's name of a key (also the icon names).
    QString KeyName(int key) const;
    // The icon id a key's name is drawn as, or 0 for a text label.
    int IconOf(int key) const;

Q_SIGNALS:
    // Another key was picked; read it with GetSelectedKey.
    void keySelected();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor KeyColor(int key) const;
    QColor LabelColor(int key) const;

    int m_model = 0;
    int m_selected = 0;
    std::array<int, 5> m_icons{};
};
