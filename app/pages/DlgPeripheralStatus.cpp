/*
 * Shows the state of a station's controller and ticket printer and offers a reset while the
 * printer is busy. Show fills the rows and remembers the station; the reset button asks the user
 * and then sends a window message carrying that station's number. The reset itself is left to the
 * receiver of the message.
 */
#include "app/pages/DlgPeripheralStatus.h"

#include "app/pages/MonitorStations.h"
#include "common/Prompts.h"
#include "platform/GuardedCall.h"
#include "platform/WindowMessage.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kPrinterBusy = 255;
constexpr int PrinterReady = 0;

// Any status other than 255 or 0 reads as "Unknown", and Show leaves the reset button disabled for
// it.
QString printerText(int status)
{
    if (status == kPrinterBusy)
        return QStringLiteral("Busy");
    if (status == PrinterReady)
        return QStringLiteral("Ready");
    return QStringLiteral("Unknown");
}

} // namespace

CDlgPeripheralStatus::CDlgPeripheralStatus(QWidget* parent)
    : CStationInfoPage(parent)
{
    m_keyboard = AddRow(30502);
    m_monitor = AddRow(30503);
    m_printer = AddRow(30504);
    m_reset = new QPushButton(CLanguageManager::GetInstance().FormatOrBuiltIn(30505, {}), this);
    // No station is shown yet; Show enables the button when it finds a busy printer.
    m_reset->setEnabled(false);
    AddRowWidget(m_reset);
    connect(m_reset, &QPushButton::clicked, this, [this] { GuardedCall("Reset printer", [this] { OnResetPrinter(); }); });
}

void CDlgPeripheralStatus::Show(int station, const IMonitorStations& stations)
{
    SetStationNumber(station);
    m_keyboard->setText(stations.GetControllerStatus(station) != 0 ? QStringLiteral("Connected")
                                                                     : QStringLiteral("Disconnected"));
    // Read once, so that the text and the button's state come from the same answer.
    const int printer = stations.GetPrinterStatus(station);
    m_printer->setText(printerText(printer));
    m_reset->setEnabled(printer == kPrinterBusy);
}

void CDlgPeripheralStatus::OnResetPrinter()
{
    const auto answer = IPrompts::current().Ask(QStringLiteral("Do you want to reset the ticket printer?"),
                                                QStringLiteral("Question"), IPrompts::Buttons::YesNo,
                                                IPrompts::Icon::Question);
    // The station number is checked after the answer, not before the question; a negative one
    // means there is no station to reset.
    if (answer == IPrompts::Answer::No || GetStation() < 0)
        return;
    // The QPointer turns null when the set window is destroyed, and the request then goes to this
    // page's top-level window.
    QObject* target = m_messageWindow ? m_messageWindow.data() : window();
    CWindowMessage message(WM_KDS_RESET_PRINTER, GetStation(), 0);
    // sendEvent delivers before it returns and does not take ownership, so the message can live on
    // the stack; postEvent would need one on the heap.
    QCoreApplication::sendEvent(target, &message);
}

QString CDlgPeripheralStatus::GetKeyboard() const { return m_keyboard->text(); }
QString CDlgPeripheralStatus::GetMonitor() const { return m_monitor->text(); }
QString CDlgPeripheralStatus::GetPrinter() const { return m_printer->text(); }
