#include "screen/PopupWindowParts.h"

#include "common/LanguageManager.h"
#include "common/VXSetting.h"
#include "screen/KDSTable.h"
#include "screen/KDSTextBox.h"

QString PopupText(int id, const QStringList& args)
{
    return CLanguageManager::GetInstance().FormatOrBuiltIn(id, args);
}

int ApplySummaryWindowStyle(const CVXSetting& settings, SettingUserIndex user, CKDSTable& table, CKDSTextBox& title)
{
    const int attribute = settings.GetSummaryWindowAttr(user);
    title.SetAttribute(attribute);
    table.SetLineAttr(attribute);
    table.SetDefaultPanelAttr(settings.GetSummaryTextAttr(user));
    table.SetBorderType(settings.GetSummaryBorderType(user));
    table.SetCustomChar(char(settings.GetSummaryBorderChar(user)));
    table.SetShowLines(true);
    table.SetShowNumbers(false);
    return attribute;
}

int CountBoxNumber(const CKDSTextBox& box)
{
    bool ok = false;
    const int value = box.GetText().trimmed().toInt(&ok);
    return ok ? value : 0;
}

void DrawFramedTable(CVX7Socket* link, CKDSTable& table, CKDSTextBox& title, CKDSTextBox& below, CKDSTextBox& above)
{
    const bool gridDirty = table.IsGridDirty();
    table.Draw(link);
    const char fill = table.GetBorderChars()[CKDSTable::Horizontal];
    below.Draw(link, fill, &table);
    above.Draw(link, fill, &table);
    // The grid's top border ran over the title.
    if (gridDirty) {
        title.SetDirty(1);
        title.Draw(link, 0, nullptr);
    }
}
