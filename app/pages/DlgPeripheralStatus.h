#pragma once

#include "app/pages/StationInfoPage.h"

#include <QPointer>

class IMonitorStations;
class QPushButton;

// The "Peripheral" tab: the keyboard link and the ticket printer, with a
// printer reset the main window carries out.
class CDlgPeripheralStatus : public CStationInfoPage {
public:
    explicit CDlgPeripheralStatus(QWidget* parent);

    // Where the reset request goes; the top-level window when none is set.
    void SetMessageWindow(QObject* window) { m_messageWindow = window; }
    void Show(int station, const IMonitorStations& stations);
    // Asks, then tells the main window to reset the station's printer.
    void OnResetPrinter();

    QString GetKeyboard() const;
    QString GetMonitor() const;
    QString GetPrinter() const;
    QPushButton* ResetButton() const { return m_reset; }

private:
    QLabel* m_keyboard = nullptr;
    QLabel* m_monitor = nullptr;
    QLabel* m_printer = nullptr;
    QPushButton* m_reset = nullptr;
    QPointer<QObject> m_messageWindow;
};
