#pragma once

#include "common/LanguageManager.h"

#include <QWidget>

class QGridLayout;
class QLabel;

// A tab page of the monitor: one row per fact, the caption on the left and
// the value on the right, all in the language font in bold. It remembers the
// station it shows (-1 none).
class CStationInfoPage : public QWidget {
public:
    explicit CStationInfoPage(QWidget* parent);

    int GetStation() const { return m_station; }
    void SetStationNumber(int station);

protected:
    // Appends a row; the caption is the language text of captionId.
    QLabel* AddRow(LanguageTextId captionId);
    void AddRowWidget(QWidget* widget);
    void ForgetStation() { m_station = -1; }

private:
    QLabel* MakeLabel(const QString& text);

    QGridLayout* m_rows = nullptr;
    QLabel* m_stationNumber = nullptr;
    int m_station = -1;
};
