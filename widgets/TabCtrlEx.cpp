/*
 * A tab widget that picks tab icons by index from a list and keeps all pages as large as the one
 * on show. The list must be set before AddTab, since icons are looked up when a tab is added and
 * existing tabs do not change with it. Adding a tab and resizing both end in FitPages.
 */
#include "widgets/TabCtrlEx.h"

#include <stdexcept>

CTabCtrlEx::CTabCtrlEx(QWidget* parent)
    : QTabWidget(parent)
{
}

void CTabCtrlEx::SetImageList(const QList<QIcon>& images)
{
    m_images = images;
}

int CTabCtrlEx::AddTab(QWidget* page, const QString& text, int image)
{
    // An index outside the list, such as -1, gives a tab without an icon.
    const QIcon icon = image >= 0 && image < m_images.size() ? m_images.at(image) : QIcon();
    const int index = addTab(page, icon, text);
    FitPages();
    return index;
}

bool CTabCtrlEx::SelectTab(int index)
{
    if (index < 0 || index >= count())
        return false;
    // Tested before the enabled check, so the current tab counts as selected even when disabled.
    if (index == currentIndex())
        return true;
    if (!isTabEnabled(index))
        return false;
    setCurrentIndex(index);
    return true;
}

void CTabCtrlEx::DeleteTab(int index)
{
    if (index < 0 || index >= count())
        return;
    // Fetched first because removeTab drops the tab without deleting its page. The page is
    // destroyed below, so pointers to it must not be used after this call.
    QWidget* page = widget(index);
    removeTab(index);
    page->hide();
    page->close();
    delete page;
    // Does nothing when no tab is left or the first one is disabled.
    SelectTab(0);
    update();
}

void CTabCtrlEx::resizeEvent(QResizeEvent* event)
{
    QTabWidget::resizeEvent(event);
    FitPages();
}

// The stack sizes only the page on show; hidden pages would keep a stale size.
void CTabCtrlEx::FitPages()
{
    const QWidget* shown = currentWidget();
    if (!shown)
        return;
    // The pages share the stack as parent, so one page's geometry fits the others.
    const QRect area = shown->geometry();
    for (int i = 0; i < count(); ++i)
        widget(i)->setGeometry(area);
}

QWidget* CTabCtrlEx::GetPageDialog(int index) const
{
    if (index < 0 || index >= count())
        throw std::invalid_argument("tab index out of range");
    return widget(index);
}
