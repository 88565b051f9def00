#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QWidget>

class CDosScreen;

// The on-PC copy of a station screen: paints the cells of its grid the way
// the controller shows them, with narrow and one-pixel-wider columns and rows
// filling the window exactly. A right-button release on a cell is reported
// to the parent window when clicks are on; keys go nowhere.
//
// The grid is written on the status thread; it asks for a repaint through a
// queued call, and the window reads the cells on the user-interface thread.
class DosScreenWidget : public QWidget {
public:
    explicit DosScreenWidget(CDosScreen& cells, QWidget* parent = nullptr);
    ~DosScreenWidget() override;

    void SetClickEnabled(bool on) { m_clickEnabled = on; }
    bool IsClickEnabled() const { return m_clickEnabled; }
    // The pixel point of the last reported release.
    QPoint GetClickPos() const { return m_clickPos; }

    // The layout for the current client size.
    int GetCellWidth();
    int GetCellHeight();
    QRect CellRect(int column, int row);
    // False outside the cells of the current size.
    bool CellAtPoint(const QPoint& point, int& column, int& row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // Along one axis: cells, the narrow ones first, the rest a pixel wider.
    struct Axis {
        int count = 0;
        int size = 0;
        int narrow = 0;
        int Start(int index) const;
        // The cell at a pixel, or -1.
        int IndexAt(int pixel) const;
    };

    void Layout();
    void RepaintDirtyCells();
    void RecreateFont();

    CDosScreen& m_cells;
    Axis m_columns;
    Axis m_rows;
    QRect m_layoutRect;
    QFont m_font;
    bool m_clickEnabled = false;
    QPoint m_clickPos;
};
