#pragma once

#include "stations/ScreenView.h"

#include <QPointer>

class CDosScreen;
class DosScreenWidget;

// What a station device owns of its screen window. The maintenance screens
// may place the window in theirs; when they delete it with themselves, the
// next request makes a new one on the same cells.
class DosScreenView : public IScreenView {
public:
    explicit DosScreenView(CDosScreen& cells);
    ~DosScreenView() override;

    // Made at once where a widget can be (the user-interface thread of a
    // widget application), otherwise at the first request.
    DosScreenWidget* Widget();

private:
    bool CanMakeWidget() const;

    CDosScreen& m_cells;
    QPointer<DosScreenWidget> m_widget;
};

// Every station device made from now on owns a screen window.
void InstallDosScreenViews();

// The window of a device's view; null without one.
DosScreenWidget* ScreenWidgetOf(IScreenView* view);
