#include "settingslib/KDSPropSheet.h"

#include "widgets/DialogParts.h"

CKDSPropSheet::CKDSPropSheet(const QString& title, QWidget* parent, int firstPage)
    : QDialog(parent), m_firstPage(firstPage)
{
    setObjectName(QStringLiteral("KDSPropSheet"));
    setWindowTitle(title);
    resize(640, 480);
    DialogParts::AddOkCancel(this, QRect(460, 440, 80, 28), QRect(550, 440, 80, 28));
}

void CKDSPropSheet::SetUserCount(int count, bool)
{
    m_userCount = count == 2 ? 2 : 1;
}
