#pragma once

#include "FakeClock.h"
#include "RecordingCellLink.h"
#include "TempDirTest.h"

#include "common/VXSetting.h"
#include "orders/Order.h"
#include "screen/TicketPrinter.h"

#include <QFile>
#include <QLocale>

#include <functional>

// What the printer on port 1 received, from the frames the link wrote.
inline QByteArray Printed(const RecordingCellLink& link)
{
    QByteArray bytes;
    for (const HostFrame& frame : link.FramesOf(ControllerCommand::PrinterPort1))
        bytes += frame.payload.mid(1, quint8(frame.payload[0]));
    return bytes;
}

// A station whose settings file is the ticket fixture (station 0: port 1,
// Epson codes, a five-line template), on a fake clock at noon.
class TicketFixtureTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("tickets/zentabo.xml")), path(QStringLiteral("zentabo.xml"))));
        QLocale::setDefault(QLocale::c());
    }

    // Loads station 0, changed by the tweak before the printer reads it.
    void Load(CTicketPrinter& printer, const std::function<void(CVXSetting&)>& tweak = {})
    {
        CVXSetting settings;
        settings.Load(0, SettingUserIndex::A, nullptr, true);
        if (tweak)
            tweak(settings);
        printer.LoadSettings(&settings);
    }

    static QDateTime Noon() { return QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0)); }

    // Order "17" received at noon: two Burgers with "No onion", one Fries.
    static std::unique_ptr<COrder> SampleOrder(const QString& id = QStringLiteral("17"))
    {
        auto order = std::make_unique<COrder>();
        order->SetID(id);
        order->SetReceivedTime(Noon());
        AddItem(*order, QStringLiteral("1"), QStringLiteral("Burger"), 2)->AddCondimentNumbered(
            QStringLiteral("1"), Condiment(QStringLiteral("No onion")));
        AddItem(*order, QStringLiteral("2"), QStringLiteral("Fries"), 1);
        return order;
    }

    static CItem* AddItem(COrder& order, const QString& id, const QString& name, int qty,
                          const QString& category = QString(), bool addon = false)
    {
        auto item = std::make_unique<CItem>();
        item->SetName(name);
        item->SetQty(qty);
        item->SetCategory(category);
        const int index = order.GetItems().AddNumbered(order.GetElementID(), id, addon, std::move(item));
        return order.GetItemAt(index);
    }

    static std::unique_ptr<CCondiment> Condiment(const QString& name)
    {
        auto condiment = std::make_unique<CCondiment>();
        condiment->SetName(name);
        return condiment;
    }

    // The queued lines without the ticket marks and the line ends' blanks.
    static QStringList PrintedTexts(const CTicketPrinter& printer)
    {
        QStringList texts;
        for (const QString& line : printer.GetQueue()) {
            if (line.size() == 1 && IsTicketControlChar(line[0]))
                continue;
            texts << line.trimmed();
        }
        return texts;
    }

    FakeClock clock{Noon()};
    ScopedClock scopedClock{clock};
};
