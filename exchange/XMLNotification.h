#pragma once

#include <QString>
#include <QStringList>

class CItem;
class COrder;
class CXML;

// The files that tell the POS what the kitchen did: an order status file in
// the status folder, and a bump or recall notification in the notification
// folder. Each call builds its own document and writes the file whole; file
// names made from IDs cannot leave their folder, the contents keep the IDs.
class CXMLNotification {
public:
    // What a notification reports: odd codes one item, even codes the order;
    // 1 to 4 bumps, 5 to 8 recalls; 3, 4, 7 and 8 from an expediter.
    enum BumpType {
        ItemBumped = 1,
        OrderBumped = 2,
        ExpediterItemBumped = 3,
        ExpediterOrderBumped = 4,
        ItemRecalled = 5,
        OrderRecalled = 6,
        ExpediterItemRecalled = 7,
        ExpediterOrderRecalled = 8,
    };

    // "Status<order>_<station>.xml". 1 when written; 0 for an empty folder
    // text, and 0 with an "Error:" line when the folder is missing or the
    // write failed.
    int WriteStatusFile(const QString& address, const QString& folder, const QString& orderID, int station,
                        const QString& statusText);
    // The status text of a status file: "Parked" for a negative status,
    // else the configured name of the status (empty when none is).
    static QString GetStatusText(int status, const QStringList& statusNames);
    // 1 when written. 0 and nothing written for an empty folder text, no
    // order, a type outside 1 to 8 or an item type without an item; 0 with
    // an "Error:" line when the folder is missing or the write failed.
    int WriteBumpNotification(const QString& address, const QString& folder, const COrder* order,
                              const CItem* item, int bumpType);

    // The time of writing, the order ID, the item ID when there is one, the
    // type and the address, joined by "_", made safe.
    static QString MakeFileName(const QString& address, const QString& orderID, const QString& itemID,
                                int bumpType);
    static bool AddIPAddr(CXML& document, const QString& address);
    static bool AddBumpType(CXML& document, int bumpType);
    // A bump drops "Restored_Time", a recall "Bumpoff_Time".
    static bool RemoveTimeElement(CXML& document, bool bump);

private:
    // Writes the document as the XML cursor saves it, but with attributes
    // in name order ("BG" before "FG"), which the DOM's own writer does not
    // keep.
    static bool SaveDocument(CXML& document, const QString& folder, const QString& name);
};
