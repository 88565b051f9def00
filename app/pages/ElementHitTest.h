#pragma once

#include <QChar>
#include <QString>

class CVX7100;

// Which of the designer's screen elements (ElementType) lies under a cell
// of the preview, from the preview device's layout and the characters and
// colours of its on-screen copy.
class CElementHitTest {
public:
    // The result of a click and the user (0 or 1) whose part gave it.
    struct Hit {
        int type = 0;
        int user = 0;
    };

    explicit CElementHitTest(CVX7100& device) : m_device(device) {}

    // The element at the cell in that user's part: -1 outside the part, 0
    // where no element applies.
    int HitTest(int column, int row, int user) const;
    // One-user mode tests user 0 only; two-user mode tests user 1 when user
    // 0 found no element there.
    Hit HitTestUsers(int column, int row) const;

    // The word of a panel text under the clicked character: the cell's
    // colour run between the blanks or border characters around it.
    static QString PanelWord(const QString& run, int offset);
    // The element a panel word names; the clicked character decides what
    // the word cannot.
    static int ClassifyPanelWord(const QString& word, QChar clicked);
    // A cell of the order table outside every panel: numbers and markers,
    // background, or border lines.
    static int ClassifyBorderChar(QChar clicked);

private:
    int HitTestOrderTable(int column, int row, int user) const;

    CVX7100& m_device;
};
