/*
 * Asks the user for a path with a modal QFileDialog. Both pickers set up their own dialog over the
 * front window and pass it to chosen, which runs it and returns the first selected path, or no
 * value when the user cancels.
 */
#include "widgets/FileDialogPicker.h"

#include <QApplication>
#include <QFileDialog>

namespace {

QWidget* frontWindow()
{
    // A modal dialog comes before the active window, so a picker opened from it belongs to it.
    QWidget* parent = QApplication::activeModalWidget();
    return parent ? parent : QApplication::activeWindow();
}

std::optional<QString> chosen(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

}

std::optional<QString> FileDialogPicker::PickFile(const FileRequest& request)
{
    QFileDialog dialog(frontWindow(), request.caption);
    const bool save = request.purpose == FileRequest::Purpose::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet; opening requires an existing one.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // ";;" separates the filters, so "Text (*.txt);;All (*)" gives two choices.
    if (!request.filter.isEmpty())
        dialog.setNameFilters(request.filter.split(QStringLiteral(";;")));
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.start.isEmpty()) {
        const QFileInfo start(request.start);
        if (start.isDir()) {
            dialog.setDirectory(start.absoluteFilePath());
        } else {
            // A file path opens its folder with the name filled in, "/data/out.txt" as "/data" and
            // "out.txt". A path that does not exist is treated the same way.
            dialog.setDirectory(start.absolutePath());
            dialog.selectFile(start.fileName());
        }
    }
    return chosen(dialog);
}

std::optional<QString> FileDialogPicker::PickFolder(const QString& caption, const QString& start)
{
    QFileDialog dialog(frontWindow(), caption, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return chosen(dialog);
}
