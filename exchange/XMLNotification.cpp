/*
 * Builds a Transaction document in memory and saves it as one file, either a station's status for
 * an order or the bump or recall of an item or order. Both writers create the root, fill its Order
 * child, enter that child again for the added fields and end in SaveDocument. They return 1 for a
 * file written, else 0: refused arguments are silent, a missing folder or failed write is logged.
 * No state is kept between calls.
 */
#include "exchange/XMLNotification.h"

#include "common/Clock.h"
#include "common/FolderHelpers.h"
#include "common/Log.h"
#include "common/XML.h"
#include "orders/Item.h"
#include "orders/Order.h"

#include <QDomElement>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>

namespace {

const QString rootName = QStringLiteral("Transaction");
const QString orderName = QStringLiteral("Order");

// Starts from the root, so it works wherever the step before left the cursor; false when there is
// no Order child.
bool EnterOrder(CXML& document)
{
    document.GoToRoot();
    return document.EnterChild(orderName);
}

// The cursor's byte form (the DOM's own, without declaration or
// indentation), except that attributes come in name order: the DOM writes
// them in the order of its hash, which changes from run to run.
void WriteElement(QTextStream& out, const QDomElement& element)
{
    out << '<' << element.tagName();
    const QDomNamedNodeMap attributes = element.attributes();
    QStringList names;
    for (int i = 0; i < attributes.count(); ++i)
        names << attributes.item(i).nodeName();
    std::sort(names.begin(), names.end());
    for (const QString& name : names) {
        out << ' ';
        // An indent of -1 keeps the DOM from adding whitespace.
        attributes.namedItem(name).save(out, -1);
    }
    if (!element.hasChildNodes()) {
        out << "/>";
        return;
    }
    out << '>';
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement())
            WriteElement(out, node.toElement());
        else
            node.save(out, -1);
    }
    out << "</" << element.tagName() << '>';
}

} // namespace

int CXMLNotification::WriteStatusFile(const QString& address, const QString& folder, const QString& orderID,
                                      int station, const QString& statusText)
{
    if (folder.isEmpty())
        return 0;
    CXML document;
    document.CreateNew(rootName);
    document.CreateChild(orderName, true);
    AddIPAddr(document, address);
    EnterOrder(document);
    document.AddTextChild(QStringLiteral("ID"), orderID);
    document.AddTextChild(QStringLiteral("KitchenStation"), QString::number(station));
    document.AddTextChild(QStringLiteral("KitchenStatus"), statusText);
    // One arg call: a "%1" inside the order ID stays text.
    const QString name = QStringLiteral("Status%1_%2.xml").arg(orderID, QString::number(station));
    return SaveDocument(document, folder, name) ? 1 : 0;
}

QString CXMLNotification::GetStatusText(int status, const QStringList& statusNames)
{
    // The sign is tested first; a status past the end of the list gives an empty text.
    return status < 0 ? QStringLiteral("Parked") : statusNames.value(status);
}

int CXMLNotification::WriteBumpNotification(const QString& address, const QString& folder, const COrder* order,
                                            const CItem* item, int bumpType)
{
    if (folder.isEmpty() || !order || bumpType < ItemBumped || bumpType > ExpediterOrderRecalled)
        return 0;
    // Odd types concern one item and are refused without it; even types write the whole order and
    // ignore item, so their file name carries no item ID.
    const bool forItem = bumpType % 2 == 1;
    if (forItem && !item)
        return 0;
    CXML document;
    document.CreateNew(rootName);
    QString itemID;
    if (forItem) {
        order->WriteXmlHeader(document);
        item->WriteXml(document, true);
        itemID = item->GetXmlID();
    } else {
        order->WriteXml(document);
    }
    AddBumpType(document, bumpType);
    AddIPAddr(document, address);
    // Types up to ExpediterOrderBumped lose Restored_Time, later ones Bumpoff_Time. The result is
    // not checked, so the document is saved either way.
    RemoveTimeElement(document, bumpType <= ExpediterOrderBumped);
    return SaveDocument(document, folder, MakeFileName(address, order->GetID(), itemID, bumpType)) ? 1 : 0;
}

QString CXMLNotification::MakeFileName(const QString& address, const QString& orderID, const QString& itemID,
                                       int bumpType)
{
    const QString time = Clock::current().now().toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss"));
    // Order 17, item 3 and type 5 give the time, then _17_3_5_ and the address; without an item ID
    // that part and its underscore are left out.
    QStringList parts{time, orderID};
    if (!itemID.isEmpty())
        parts << itemID;
    parts << QString::number(bumpType) << address;
    return MakeSafeFileName(parts.join(u'_') + QStringLiteral(".xml"));
}

bool CXMLNotification::AddIPAddr(CXML& document, const QString& address)
{
    return EnterOrder(document) && document.AddTextChild(QStringLiteral("IPAddr"), address);
}

bool CXMLNotification::AddBumpType(CXML& document, int bumpType)
{
    return EnterOrder(document) && document.AddTextChild(QStringLiteral("BumpType"), QString::number(bumpType));
}

bool CXMLNotification::RemoveTimeElement(CXML& document, bool bump)
{
    return EnterOrder(document)
        && document.RemoveChild(bump ? QStringLiteral("Restored_Time") : QStringLiteral("Bumpoff_Time"));
}

bool CXMLNotification::SaveDocument(CXML& document, const QString& folder, const QString& name)
{
    if (!FolderExists(folder)) {
        theLog.WriteError(QStringLiteral("notification folder %1 does not exist; %2 not written").arg(folder, name));
        return false;
    }
    const QString path = PathInFolder(folder, name);
    // The earlier steps leave the cursor inside Order; writing from there would lose the
    // Transaction element around it.
    document.GoToRoot();
    // QSaveFile writes to a temporary file that takes the final name only at commit, so a program
    // watching the folder does not pick up half a document.
    QSaveFile file(path);
    bool written = false;
    if (file.open(QIODevice::WriteOnly)) {
        QTextStream out(&file);
        WriteElement(out, document.GetCursor());
        // The stream buffers its text: without the flush, the status would be tested and the file
        // committed before the last part reached it. After a stream error commit is skipped and
        // the temporary file is discarded.
        out.flush();
        written = out.status() == QTextStream::Ok && file.commit();
    }
    if (!written)
        theLog.WriteError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return written;
}
