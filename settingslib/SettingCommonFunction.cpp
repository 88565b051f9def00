/*
 * Finds the copy button by its number as object name, then sets its visibility and text from the
 * tab count and user.
 */
#include "settingslib/SettingCommonFunction.h"

#include "common/LanguageManager.h"
#include "widgets/TabCtrlEx.h"

#include <QAbstractButton>

void CSettingCommonFunction::UpdateCopyButton(QWidget& dialog, int buttonId, int user) const
{
    if (!m_tabs)
        return;
    auto* button = dialog.findChild<QAbstractButton*>(QString::number(buttonId));
    if (!button)
        return;
    button->setVisible(m_tabs->count() > 1);
    // Screens count from 1 in the text: user 0 gets "2", user 1 gets "1".
    const QString other = user == 0 ? QStringLiteral("2") : QStringLiteral("1");
    button->setText(CLanguageManager::GetInstance().GetText(50414) + other);
}
