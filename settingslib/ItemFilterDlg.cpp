#include "settingslib/ItemFilterDlg.h"

#include "widgets/DialogParts.h"

CItemFilterDlg::CItemFilterDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Item Filter"));
    resize(720, 520);
    DialogParts::AddOkCancel(this, QRect(540, 480, 80, 28), QRect(630, 480, 80, 28));
}
