#pragma once

#include "stations/VX7100.h"

#include <QPointer>

class DosScreenWidget;
class QWidget;

// The layout designer's preview: a station device of its own (station -1)
// that is never connected and draws to its on-screen copy only, filled with
// fixed demo orders, and the window that shows the copy.
class CDemoPreview {
public:
    explicit CDemoPreview(QWidget* parent);
    ~CDemoPreview();
    CDemoPreview(const CDemoPreview&) = delete;
    CDemoPreview& operator=(const CDemoPreview&) = delete;

    // Shows the station's settings (-1 the Default ones) with the demo
    // orders.
    void Load(int station);

    CVX7100& Device() { return m_device; }
    DosScreenWidget* Widget() const;

private:
    void AddDemoOrders();
    void AddOrder(const QString& orderId, const QString& orderType, const QStringList& itemNames, bool recompute);
    void SetFooterTexts(const CVXSetting& setting);
    void Draw();

    CVX7100 m_device;
    QPointer<DosScreenWidget> m_widget;
};
