/*
 * Builds a small dialog with one edit per order status, fills the edits from the settings file and
 * writes them back when OK is pressed. The constructor makes the controls, but the names are read
 * only by the first InitDialog, which showEvent calls before the base class handles the event.
 * Saving takes the names from the edits through GetNames, so what is stored is the text at that
 * moment.
 */
#include "settingslib/OrderStatusDlg.h"

#include "common/Log.h"
#include "common/Prompts.h"
#include "common/VXSetting.h"
#include "platform/GuardedCall.h"
#include "settingslib/NamedControl.h"
#include "widgets/DialogParts.h"
#include "widgets/DialogUnits.h"

#include <QLabel>
#include <QLineEdit>
#include <utility>

namespace {

constexpr int kFirstLabelId = 11001;
constexpr int kRowPitch = 18;

} // namespace

COrderStatusDlg::COrderStatusDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Order Status Text"));
    setFixedSize(DialogUnits::Size(186, 124));
    for (int i = 0; i < kStatusCount; ++i) {
        // In dialog units: row 4 starts at 9 + 4 * 18 = 81 and its edit ends at 95, within the
        // height of 124.
        const int top = 9 + i * kRowPitch;
        auto* caption = new QLabel(QString::number(i), this);
        DialogParts::Place(caption, kFirstLabelId + i, DialogUnits::Rect(9, top + 2, 12, 8));
        m_edits[i] = NamedControl(new QLineEdit(this), kEditIds[i]);
        caption->setBuddy(m_edits[i]);
        DialogParts::Place(m_edits[i], kEditIds[i], DialogUnits::Rect(24, top, 100, 14));
    }
    DialogParts::AddOkCancel(this, DialogUnits::Rect(130, 9, 50, 14), DialogUnits::Rect(130, 27, 50, 14));
}

QStringList COrderStatusDlg::GetNames() const
{
    QStringList names;
    for (const QLineEdit* edit : m_edits)
        names << edit->text();
    return names;
}

void COrderStatusDlg::showEvent(QShowEvent* event)
{
    InitDialog();
    QDialog::showEvent(event);
}

void COrderStatusDlg::InitDialog()
{
    // Sets the flag and returns its old value, so showing the dialog again keeps what was typed
    // instead of reading the file over it.
    if (std::exchange(m_initialised, true))
        return;
    QStringList names;
    // The loop below reads names.at(0) to names.at(4), so a smaller result leaves the edits as
    // they are.
    if (CVXSetting::LoadOrderStatusNames(names) < kStatusCount)
        return;
    for (int i = 0; i < kStatusCount; ++i)
        m_edits[i]->setText(names.at(i));
}

// The names go to the file at once, empty ones included; they are not part
// of the station settings the sheet may still cancel.
void COrderStatusDlg::accept()
{
    // Starts as false so that a save which never reaches the assignment is handled as a failure.
    bool saved = false;
    GuardedCall("order status names OK", [&] { saved = CVXSetting::SaveOrderStatusNames(GetNames()); });
    if (!saved) {
        // The typed names stay in the edits for another try.
        theLog.WriteError(QStringLiteral("order status names not saved"));
        IPrompts::current().Tell(
            QStringLiteral("The order status names could not be saved. The settings file was left as it was."),
            windowTitle(), IPrompts::Icon::Warning);
        return;
    }
    QDialog::accept();
}
