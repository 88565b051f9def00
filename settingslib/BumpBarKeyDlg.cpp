#include "settingslib/BumpBarKeyDlg.h"

#include "widgets/DialogParts.h"

CBumpBarKeyDlg::CBumpBarKeyDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Bump Bar Key"));
    resize(480, 360);
    DialogParts::AddOkCancel(this, QRect(300, 320, 80, 28), QRect(390, 320, 80, 28));
}

void CBumpBarKeyDlg::LoadKeyMaps()
{
    for (int type = 0; type < kBumpBarTypeCount; ++type)
        CVXSetting::LoadBumpBarKeys(type, m_maps[type]);
}
