#pragma once

#include <QRect>
#include <QWidget>

// The palette control of the colour picker: the 216 colours of the cube in
// 12 rows of 18 and the 16 greys in a row below, with index labels. A click
// selects the swatch under it; every click, on a swatch or not, is told
// through picked().
class CVX7ColorPicker : public QWidget {
    Q_OBJECT
public:
    // The swatches' area in client pixels; right and bottom are exclusive.
    struct GridArea {
        int left;
        int top;
        int right;
        int bottom;
    };

    explicit CVX7ColorPicker(QWidget* parent = nullptr);

    // Storing the selection does not repaint.
    void SetSelected(int index) { m_selected = index; }
    int GetSelected() const { return m_selected; }

    GridArea GetGridArea() const;
    // The size the swatches of a grid area get (width and height).
    static int SwatchSize(const GridArea& area);
    // Cube swatches 0-215 and grey swatches 224-239; empty for any other
    // index.
    static QRect SwatchRect(int index, const GridArea& area);
    // The swatch under a point, -1 for none. A point on a swatch's right or
    // bottom edge belongs to the next one.
    static int SwatchAt(QPoint point, const GridArea& area);

    static constexpr int kCubeCount = 216;
    static constexpr int kFirstGrey = 224;
    static constexpr int kLastGrey = 239;

Q_SIGNALS:
    void picked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QSize LabelSize() const;
    void DrawLabels(QPainter& painter, const GridArea& area) const;
    void DrawSwatch(QPainter& painter, int index, const GridArea& area, bool selected) const;

    int m_selected = -1;
};
