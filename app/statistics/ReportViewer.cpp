#include "app/statistics/ReportViewer.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

IReportViewer* installed = nullptr;

} // namespace

bool DesktopReportViewer::Open(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

IReportViewer& IReportViewer::current()
{
    static DesktopReportViewer desktop;
    return installed ? *installed : desktop;
}

void IReportViewer::install(IReportViewer* viewer)
{
    installed = viewer;
}
