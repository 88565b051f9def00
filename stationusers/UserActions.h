#pragma once

#include <QString>

class CItem;
class CKDSUser;
class COrder;
class CTicketPrinter;
class CUserMode;

// What both user modes do alike with an event from another station.
namespace UserActions {

// The expediter marks of an event from a preparation station (bumped,
// recalled, item bumped or recalled, restored), through the mode's own
// operations; false for the codes each mode answers itself.
bool ApplyExpoEvent(CUserMode& mode, int sourceStation, COrder* order, CItem* item, int code);

// Repeats a peer's order action on one user. Peers are never told again,
// so the action does not come back; refresh redraws the list after a bump.
void RepeatMirrorAction(CUserMode& mode, CKDSUser& user, CTicketPrinter& printer, int code, const QString& orderId,
                        const QString& itemId, bool refresh);

} // namespace UserActions
