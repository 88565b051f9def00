#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <vector>

// One character cell of the simulated controller screen.
struct SimCell {
    char32_t ch = U' ';
    quint8 background = 215; // black
    quint8 foreground = 0;   // white
    bool secondHalf = false; // right half of a wide character
};

// The character-cell screen of a simulated controller: the grid of the
// current screen mode, the status row below it, and the pictures shown.
class CSimScreen {
public:
    static constexpr int StatusColumns = 80;
    static constexpr int kStatusRow = 0xFF;

    struct Picture {
        int column = 0;
        int row = 0;
        QByteArray bitmap;
    };

    CSimScreen();

    // Controller screen mode 1-6; clears the screen. False for another value.
    bool SetMode(int mode);
    int Mode() const { return m_mode; }
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    static bool ModeSize(int mode, int& columns, int& rows);

    // Text from a cell on, running on into the next rows; row 0xFF, or the
    // row just below the grid, is the status row.
    void PutText(int column, int row, const QString& text, quint8 background, quint8 foreground);
    // A fill character of 0 changes only the colour.
    void Fill(int column, int row, int width, int height, char32_t ch, quint8 foreground);
    void DrawBox(int column, int row, int width, int height, quint8 background, quint8 foreground);
    void AddPicture(int column, int row, const QByteArray& bitmap);
    void Clear();

    SimCell Cell(int column, int row) const;
    QString RowText(int row) const;
    QString StatusText() const;
    const QList<Picture>& Pictures() const { return m_pictures; }

    // The screen as text: one line per row, then the status row after a rule.
    QString Dump() const;
    QImage Render() const;

private:
    bool IsStatusRow(int row) const { return row == kStatusRow || row == m_rows; }
    SimCell* At(int column, int row);
    void PutChars(std::vector<SimCell>& cells, int start, const QString& text, quint8 background, quint8 foreground);
    static QString LineText(const SimCell* cells, int count);

    int m_mode = 3;
    int m_columns = 80;
    int m_rows = 25;
    std::vector<SimCell> m_cells;
    std::vector<SimCell> m_status;
    QList<Picture> m_pictures;
};
