/*
 * Lets a page initialise once.
 */
#include "settingslib/SheetPage.h"

#include <utility>

CSheetPage::CSheetPage(QWidget* parent)
    : QWidget(parent)
{
}

void CSheetPage::InitPage()
{
    // The flag is set before OnInitDialog runs, so HasWindow is already true inside it.
    if (std::exchange(m_initialised, true))
        return;
    OnInitDialog();
}
