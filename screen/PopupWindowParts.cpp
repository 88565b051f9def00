/*
 * Helpers that style, draw and read back a pop-up made of a table, a title and count boxes. One
 * call gives table and title the same window attribute, the draw puts the count boxes on the frame
 * after the table, and the view copies texts and positions out, so its reader needs no pointer
 * into the window.
 */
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
    // Blanks around the number are dropped, so " 12 " gives 12, while "12a" or an empty box gives
    // 0.
    const int value = box.GetText().trimmed().toInt(&ok);
    return ok ? value : 0;
}

void DrawFramedTable(CVX7Socket* link, CKDSTable& table, CKDSTextBox& title, CKDSTextBox& below, CKDSTextBox& above)
{
    // Taken first, because the table's Draw may clear the flag that decides on the title below.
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

PopupView ViewOf(const CKDSTable& table, const CKDSTextBox& title, const CKDSTextBox* above, const CKDSTextBox* below)
{
    // The help box is not filled here and keeps its defaults.
    PopupView view;
    view.table = table.GetRect();
    for (int i = 0; i < table.GetCellCount(); ++i) {
        view.cells << table.GetCell(i)->GetText();
        view.cellWidths << table.GetCellWidth(i);
    }
    view.title = ViewOf(title);
    if (above)
        view.above = ViewOf(*above);
    if (below)
        view.below = ViewOf(*below);
    return view;
}

PopupView::Box ViewOf(const CKDSTextBox& box)
{
    return {box.GetX(), box.GetY(), box.GetText()};
}
