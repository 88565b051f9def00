/*
 * Opens a report through the installed viewer, or the desktop's when none is installed; the choice
 * is made at each call to current, so an install takes effect at the next one.
 */
#include "app/statistics/ReportViewer.h"

#include "common/InstalledSeam.h"

#include <QDesktopServices>
#include <QUrl>

bool DesktopReportViewer::Open(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

IReportViewer& IReportViewer::current()
{
    static DesktopReportViewer desktop;
    IReportViewer* installed = InstalledSeam<IReportViewer>::Get();
    return installed ? *installed : desktop;
}

void IReportViewer::install(IReportViewer* viewer)
{
    InstalledSeam<IReportViewer>::Set(viewer);
}
