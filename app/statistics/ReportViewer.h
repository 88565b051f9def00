#pragma once

#include <QString>

// Opens a report for reading. The program opens it with the desktop's
// viewer; tests install a recorder.
class IReportViewer {
public:
    virtual ~IReportViewer() = default;
    // False when no viewer could be started.
    virtual bool Open(const QString& path) = 0;

    static IReportViewer& current();
    // Installs a viewer (not owned); nullptr restores the desktop's.
    static void install(IReportViewer* viewer);
};

// The desktop's viewer for the file's type, started without a shell.
class DesktopReportViewer final : public IReportViewer {
public:
    bool Open(const QString& path) override;
};
