#include "stationusers/KDSUser.h"

#include "screen/KDSTable.h"
#include "stations/VX7Socket.h"

namespace {

// The link draws only the on-screen copy: no controller to spare.
constexpr int kOutputCopyOnly = 1;

} // namespace

bool CKDSUser::DrawStepDue(CVX7Socket* link)
{
    if (link && link->GetOutputMode() == kOutputCopyOnly)
        return true;
    return IsSecondElapsed();
}

bool CKDSUser::Draw(CVX7Socket* link, CVX7100* device, CBackupDB* db, int station, bool drawName)
{
    if (!DrawStepDue(link))
        return false;
    if (drawName) {
        if (m_nameBox.IsDirty()) {
            m_nameBox.Draw(link);
            m_nameText.SetDirty(1); // the box blanked it
        }
        m_nameText.Draw(link, 0, nullptr);
    }
    AutoBumpOrders(device, nullptr, db, station);
    AutoBumpParkedOrders(device, db, station);
    DrawScrollLine();
    const bool tableRedrawing = m_view.GetOrderWindow().IsTableRedrawing();
    // The status line follows the screen as it is now: a blink that ran
    // out or a window that closed leaves no stale hint behind.
    if (m_view.GetScreenMode() == ScreenOrders)
        m_view.UpdateStatusBar(false);
    m_view.Draw(link);
    DrawBlinkLine();
    // A redrawn frame or panel numbering wiped the order-number prompt. The
    // key map's text belongs to the user-interface thread: take its copy.
    PutOrderIdPrompt(tableRedrawing);
    return true;
}
