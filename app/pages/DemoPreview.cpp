/*
 * Fills a private station device with a station's settings and a fixed set of orders and shows its
 * screen in a widget. Load does the whole job in order: settings, orders, footer texts, then
 * drawing. It can be called again for another station, since it clears the orders first. The
 * widget may be destroyed early by its parent, so it is held through a QPointer and checked before
 * drawing.
 */
#include "app/pages/DemoPreview.h"

#include "common/VXSetting.h"
#include "orders/ItemXml.h"
#include "screen/DosScreenWidget.h"
#include "stations/DosScreen.h"

namespace {

constexpr int kPreviewStation = -1;

// Item names: blanks fill a panel with its colour, "Panel" marks one line.
QStringList blanks(int count)
{
    // Each name is one blank longer than the one before: blanks(4) gives lengths 0, 1, 2 and 3.
    QStringList names;
    for (int k = 0; k < count; ++k)
        names << QString(k, QLatin1Char(' '));
    return names;
}

// Gives 14 names: blanks of length 0 to 3, "Panel" at index 4, then blanks of length 4 to 12.
// AddOrder relies on that index when it numbers the items.
QStringList longList()
{
    QStringList names = blanks(4);
    names << QStringLiteral("Panel");
    for (int k = 4; k <= 12; ++k)
        names << QString(k, QLatin1Char(' '));
    return names;
}

QStringList shortList()
{
    return blanks(4) << QStringLiteral("Panel");
}

} // namespace

CDemoPreview::CDemoPreview(QWidget* parent)
{
    m_device.SetStationNumber(kPreviewStation);
    m_widget = new DosScreenWidget(m_device.GetDosScreen(), parent);
    m_widget->SetClickEnabled(true);
}

// If the parent has already destroyed the widget, the QPointer is null and the delete does
// nothing.
CDemoPreview::~CDemoPreview()
{
    // The window reads the device's cells: it goes first.
    delete m_widget.data();
}

DosScreenWidget* CDemoPreview::Widget() const
{
    return m_widget.data();
}

void CDemoPreview::Load(int station)
{
    CVXSetting setting;
    setting.Load(station, SettingUserIndex::A, nullptr, true);
    m_device.ClearOrderList();
    m_device.ApplySettings(setting, 0);
    m_device.SetScreenCopyOnly();
    AddDemoOrders();
    // Must follow AddDemoOrders, which sets the first user's footer to a fixed text that would
    // otherwise replace the one chosen by the settings.
    SetFooterTexts(setting);
    Draw();
}

void CDemoPreview::AddDemoOrders()
{
    // Orders already in the device are kept as they are, so Load has to clear the list before
    // this.
    if (m_device.GetOrderCount() > 0)
        return;
    m_device.SetFullRedraw(false);
    AddOrder(QStringLiteral("Focused"), QString(), longList(), true);
    m_device.SetOrderStatus(QStringLiteral("Focused"), 1);
    m_device.SetServerName(QStringLiteral("Focused"), QStringLiteral("Anna"), 0);
    AddOrder(QStringLiteral("Normal"), QString(), longList(), true);
    m_device.SetOrderStatus(QStringLiteral("Normal"), 0);
    m_device.SetServerName(QStringLiteral("Normal"), QStringLiteral("Ben"), 0);
    AddOrder(QStringLiteral("1003"), QStringLiteral("RUSH"), shortList(), true);
    AddOrder(QStringLiteral("1004"), QString(), shortList(), true);
    m_device.SetOrderStatus(QStringLiteral("1004"), 1);
    AddOrder(QStringLiteral("1005"), QString(), shortList(), true);
    AddOrder(QStringLiteral("1006"), QString(), shortList(), true);
    m_device.SetOrderStatus(QStringLiteral("1006"), 1);
    // The only order added without updating its preparation times.
    AddOrder(QStringLiteral("1007"), QString(), {QStringLiteral(" ")}, false);
    AddOrder(QStringLiteral("1008"), QString(), {QStringLiteral(" ")}, true);
    m_device.ShowInfoMessage(0, QStringLiteral("POS Information"));
    m_device.SetFooterMessage(0, QStringLiteral("System Information"));
}

void CDemoPreview::AddOrder(const QString& orderId, const QString& orderType, const QStringList& itemNames,
                            bool recompute)
{
    m_device.AddOrder(orderId, orderType, true);
    for (int k = 0; k < itemNames.size(); ++k) {
        CItemXml item;
        item.OrderID = orderId;
        // The long list repeats ID "4" for its "Panel" line.
        const bool longList = itemNames.size() > 5;
        // IDs normally start at 1, so a short list gets 1 to 5. In the long list indexes 0 to 3
        // give 1 to 4, index 4 gives 4 again, and from there the ID equals the index, up to 13.
        item.ID = QString::number(longList && k >= 4 ? k : k + 1);
        item.Name = itemNames[k];
        m_device.AddItem(&item, 1);
    }
    if (recompute)
        m_device.UpdatePreparationTimes(orderId, nullptr);
}

void CDemoPreview::SetFooterTexts(const CVXSetting& setting)
{
    // User mode 1 means two users, each with a footer chosen by their own bump-off method;
    // otherwise only the first footer is set.
    const int users = setting.GetUserMode() == 1 ? 2 : 1;
    for (int user = 0; user < users; ++user) {
        const SettingUserIndex index = user == 0 ? SettingUserIndex::A : SettingUserIndex::B;
        m_device.SetFooterMessage(user, setting.GetBumpOffMethod(index) == 1 ? QStringLiteral("Input Order ID:")
                                                                             : QStringLiteral("System Information"));
    }
}

void CDemoPreview::Draw()
{
    // The device has to bring its screen up to date first, because update() merely schedules a
    // repaint that reads the cells later.
    m_device.OnIdle();
    m_device.GetDosScreen().SetActive(1);
    if (m_widget)
        m_widget->update();
}
