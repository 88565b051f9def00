/*
 * Holds the window that shows a station's cells and makes it when wanted. The factory set by
 * InstallDosScreenViews builds the views, and ScreenWidgetOf gets from a view back to its window.
 */
#include "screen/DosScreenView.h"

#include "screen/DosScreenWidget.h"

#include <QApplication>
#include <QThread>

DosScreenView::DosScreenView(CDosScreen& cells)
    : m_cells(cells)
{
    if (CanMakeWidget())
        m_widget = new DosScreenWidget(m_cells);
}

DosScreenView::~DosScreenView()
{
    // Null if a parent widget already deleted the window, so it is not deleted twice.
    delete m_widget.data();
}

bool DosScreenView::CanMakeWidget() const
{
    const QCoreApplication* application = QCoreApplication::instance();
    return qobject_cast<const QApplication*>(application) && QThread::currentThread() == application->thread();
}

DosScreenWidget* DosScreenView::Widget()
{
    if (!m_widget && CanMakeWidget())
        m_widget = new DosScreenWidget(m_cells);
    return m_widget.data();
}

void InstallDosScreenViews()
{
    SetScreenViewFactory([](CDosScreen& cells) { return std::make_unique<DosScreenView>(cells); });
}

DosScreenWidget* ScreenWidgetOf(IScreenView* view)
{
    auto* screenView = dynamic_cast<DosScreenView*>(view);
    return screenView ? screenView->Widget() : nullptr;
}
