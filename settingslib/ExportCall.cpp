#include "settingslib/ExportCall.h"

#include "common/Log.h"

#include <QApplication>
#include <QThread>

bool ExportCall::CanShowDialogs(const char* where)
{
    // Widgets need a QApplication (not only a core or GUI application) and
    // may be made only on its thread.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) {
        theLog.WriteError(QStringLiteral("%1: called without a QApplication").arg(QLatin1String(where)));
        return false;
    }
    if (QThread::currentThread() != app->thread()) {
        theLog.WriteError(QStringLiteral("%1: called off the user-interface thread").arg(QLatin1String(where)));
        return false;
    }
    return true;
}
