#include "app/console/VXTestDlg.h"

#include "common/GlobalFunction.h"
#include "common/Log.h"
#include "common/TextHelpers.h"

#include <QLineEdit>

// Every command goes to the link as it stands: one pressed while the link is
// not connected is dropped by the link at once. A controller that goes away
// while a command is written breaks the link after its bounded retries;
// that shows as an error at once, as a failed connect does.

CVXTestDlg::BoxFields CVXTestDlg::ReadBoxFields() const
{
    return {TextToInt(m_x->text(), 0), TextToInt(m_y->text(), 0), TextToInt(m_width->text(), 0),
            TextToInt(m_height->text(), 0)};
}

void CVXTestDlg::OnBeep()
{
    const int count = TextToInt(m_beepCount->text(), 0);
    m_link.Beep(count <= 0 ? 1 : count, kBeepLength);
    ShowLinkFailure();
}

void CVXTestDlg::OnDrawBox()
{
    const BoxFields box = ReadBoxFields();
    m_link.DrawBox(box.x, box.y, box.width, box.height, GetAttribute());
    ShowLinkFailure();
}

void CVXTestDlg::OnDisplayString()
{
    const BoxFields box = ReadBoxFields();
    m_link.DrawString(box.x, box.y, m_text->text(), GetAttribute());
    ShowLinkFailure();
}

void CVXTestDlg::OnClearScreen()
{
    m_link.FillRect(0, 0, kScreenColumns, kScreenRows, ' ', kClearAttribute);
    ShowLinkFailure();
}

// The palette as a chart: the 216 colours of the cube in rows 0 to 11, the
// 16 greys in row 13, each cell its own number on its own background.
void CVXTestDlg::OnColorCheck()
{
    OnClearScreen();
    const auto cell = [this](int index, int column, int row) {
        m_link.DrawString(column, row, QStringLiteral("%1").arg(index, 4),
                          AttrWord(CGlobalFunction::MakeWord(index, 0)));
    };
    for (int i = 0; i <= 215; ++i)
        cell(i, (i % kChartColumns) * kChartCellWidth, i / kChartColumns);
    for (int j = 224; j <= 239; ++j)
        cell(j, ((j - 224) % kChartColumns) * kChartCellWidth, kGreyRow);
    ShowLinkFailure();
}

void CVXTestDlg::OnAttribute()
{
    if (!m_chooseAttribute) {
        theLog.Write(QStringLiteral("VX Testing: no colour picker to choose the attribute"));
        return;
    }
    const AttrWord current = GetAttribute();
    const AttrWord chosen = AttrWord(m_chooseAttribute(current, kAttributePickerMode) & 0xFFFF);
    if (chosen != current)
        PaintAttribute(chosen);
}

void CVXTestDlg::OnConnect()
{
    const QString address = DottedIPv4(m_address->text());
    const int port = IsPlainNumber(m_port->text()) ? TextToInt(m_port->text(), 0) : 0;
    // A fresh handle for every attempt, whatever state the last one left.
    m_link.CloseLink();
    if (address.isEmpty() || port <= 0 || port > 65535) {
        // No attempt could reach it: a cut-down port would reach another one.
        theLog.Write(QStringLiteral("VX Testing: cannot connect to \"%1\" port \"%2\"")
                         .arg(m_address->text(), m_port->text()));
        SetStatus(kErrorTextId);
        return;
    }
    m_link.Connect(address, quint16(port));
    m_timer.start();
    SetStatus(30352);
}

void CVXTestDlg::OnTimer()
{
    if (m_link.IsConnected())
        m_link.AsyncSelect(AsyncSocket::AllEvents);
    ShowLinkFailure();
}

void CVXTestDlg::ShowLinkFailure()
{
    if (!m_link.HasConnectFailed())
        return;
    m_link.CloseLink();
    SetStatus(kErrorTextId);
}

void CVXTestDlg::OnDisconnect()
{
    m_link.CloseLink();
    SetStatus(kDisconnectedTextId);
    m_timer.stop();
}
