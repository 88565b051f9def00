/*
 * Moves the selection and the visible page through the main order list. That list holds the
 * selected order, the selected item and the order the page starts with, and each key reads these,
 * works out a neighbour and writes it back. Nothing is kept here between presses.
 */
#include "stationusers/KDSUser.h"

#include "orders/Orders.h"

bool CKDSUser::FocusFirstOrder()
{
    return FocusOrder(m_view.GetMainOrders().GetFirstID());
}

bool CKDSUser::FocusLastOrder()
{
    return FocusOrder(m_view.GetMainOrders().GetLastID());
}

// Returns true even if no order could be focused, whereas FocusFirstOrder and FocusLastOrder pass
// on the result of FocusOrder.
bool CKDSUser::FocusNextOrder()
{
    COrders& main = m_view.GetMainOrders();
    const QString selected = main.GetSelectedOrderID();
    // The first press highlights the first order of the page.
    FocusOrder(selected.isEmpty() ? main.GetCurrentID() : main.GetNextID(selected));
    return true;
}

bool CKDSUser::FocusPreviousOrder()
{
    COrders& main = m_view.GetMainOrders();
    QString from = main.GetSelectedOrderID();
    // With nothing selected, the step back counts from the start of the page. If the orders are A,
    // B, C and the page starts with B, this focuses A, while FocusNextOrder would focus B.
    if (from.isEmpty())
        from = main.GetCurrentID();
    FocusOrder(main.GetPrevID(from));
    return true;
}

void CKDSUser::StepItem(bool forward)
{
    COrders& main = m_view.GetMainOrders();
    const QString orderId = main.GetSelectedOrderID();
    if (orderId.isEmpty())
        return;
    // Walk the items as the panels show them: merged lines count once.
    const COrderPanelOptions options = m_view.GetOrderWindow().GetOptions();
    // Kept in a local so that the pointer taken from it stays valid during the calls below.
    const CPreparationSetting preparationSetting = m_view.GetPreparationSetting();
    const CPreparationSetting* preparation = &preparationSetting;
    const QString current = main.GetSelectedItemID();
    const QString next = forward
                             ? main.GetNextItemID(orderId, current, options.consolidate, options.showAddOn, preparation)
                             : main.GetPrevItemID(orderId, current, options.consolidate, options.showAddOn, preparation);
    main.SetSelectedItemID(next);
    RefreshOrders();
}

void CKDSUser::SelectNextItem()
{
    StepItem(true);
}

void CKDSUser::SelectPreviousItem()
{
    StepItem(false);
}

void CKDSUser::ShowPageFrom(const QString& orderId)
{
    if (orderId.isEmpty())
        return;
    COrders& main = m_view.GetMainOrders();
    // Page start and selection move together, so the selected order is the first one on the new
    // page.
    main.SetCurrentID(orderId);
    main.SetSelectedOrderID(orderId);
    m_view.RefreshOrders();
}

void CKDSUser::PageDown()
{
    if (m_view.CountOrdersAfterPage() <= 0)
        return;
    // The new page begins with the order after the last one shown, so no order is skipped or
    // repeated.
    ShowPageFrom(m_view.GetMainOrders().GetFollowingID(m_view.GetLastShownOrderId()));
}

void CKDSUser::PageUp()
{
    if (m_view.CountOrdersBeforeCurrent() <= 0)
        return;
    COrders& main = m_view.GetMainOrders();
    ShowPageFrom(m_view.FindPreviousPageStart(&main, m_view.GetCurrentOrderId()));
}

void CKDSUser::OnPictureKey(CVX7100* device)
{
    if (!m_view.HasSelectedItem())
        return;
    const int result = m_view.OnPictureKey(device);
    if (result == -1) {
        m_view.TogglePictureView(); // closes the station pictures
        return;
    }
    // Results 1 and 2 both update the statistics, and 2 also clears the item selection.
    if (result == 1 || result == 2)
        UpdateBumpStatistics(true);
    if (result == 2)
        m_view.GetMainOrders().SetSelectedItemID(QString());
}
