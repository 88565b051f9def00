/*
 * Times the program's own reading of order documents against Qt's DOM parser. The texts are built
 * before any timing, and both runs cycle through the same list under the same time and count
 * limits. Our side does more per document: it parses the text into a tree and then walks the
 * transaction into a sink, while the reference only builds its tree. One flag collects the
 * failures of both sides and is checked after both runs.
 */
#include "ParseBench.h"

#include "BenchTable.h"

#include "common/XmlTree.h"
#include "exchange/DBXML.h"
#include "exchange/StationManager.h"

#include <QDomDocument>
#include <QStringList>

#include <cstdio>

namespace {

const int documents = 1000;
const int itemsPerOrder = 10;
const int condimentsPerItem = 2;
const double minSeconds = 3.0;
const long minDocuments = 200;
const long maxDocuments = 10000000;

// Takes every call and does nothing, so the figure is the reader's own.
class NullStationManager final : public IStationManager {
public:
    void BeginTransaction(const QString&) override {}
    int DoOrderAction(COrderXml*) override { return 1; }
    int DoItemAction(COrderXml*, CItemXml*) override { return 1; }
    int DoCondimentAction(CCondimentXml*) override { return 1; }
    void EndTransaction() override {}
    void RemoveOrderIfEmpty(const QString&) override {}
    void UpdatePreparationTimes(const QString&, CBackupDB*) override {}
    void RefreshStations() override {}
    int ReleaseHeldOrders() override { return 0; }
    void ShowStationInfo(const CInfoXml&) override {}
    // No database stands behind this sink.
    CBackupDB* GetBackupDB() override { return nullptr; }
    void WriteStatusFile(const QString&, int, int) override {}
};

// The documents differ only in the order ID: index 12 gives P0000012. Item 5 of each has Category
// 1 and quantity 3.
QString Document(int index)
{
    QString items;
    for (int i = 1; i <= itemsPerOrder; ++i) {
        QString condiments;
        for (int c = 1; c <= condimentsPerItem; ++c)
            condiments += QStringLiteral("<Condiment ID=\"%1\" TransType=\"1\" Name=\"Condiment %1\" Action=\"1\"/>")
                              .arg(c);
        items += QStringLiteral("<Item ID=\"%1\" TransType=\"1\" Name=\"Item %1\" Category=\"Category %2\" "
                                "Quantity=\"%3\" KDSStation=\"1\"><Color BG=\"0\" FG=\"7\"/>%4</Item>")
                     .arg(i)
                     .arg(i % 4)
                     .arg(1 + i % 3)
                     .arg(condiments);
    }
    // The items go in last, because arg replaces the lowest marker left anywhere in the text,
    // including text put in by an earlier call.
    return QStringLiteral("<Transaction><Order ID=\"P%1\" TransType=\"1\" OrderType=\"Dine In\" "
                          "PosTerminal=\"3\" Destination=\"Hall\" GuestTable=\"12\" ServerName=\"Ann\">%2"
                          "</Order></Transaction>")
        .arg(index, 7, 10, QLatin1Char('0'))
        .arg(items);
}

} // namespace

bool RunParseBench(BenchTable& table)
{
    QStringList texts;
    for (int i = 0; i < documents; ++i)
        texts << Document(i);

    // Declared before the reader, so it is still there when the reader is destroyed.
    NullStationManager sink;
    CDBXML reader;
    reader.SetSink(&sink);
    bool failed = false;
    const BenchRate ours = MeasureRate(
        [&](long index) {
            // The transaction element comes from this tree, so the tree must live until
            // ParseTransaction returns. Its destruction falls into the measured time, as does that
            // of the DOM document below.
            CXmlTree document;
            // A text that does not parse and a missing Transaction root both give null, which
            // counts as a failure and never reaches the reader.
            const CXmlElement* transaction =
                document.OpenString(texts[index % documents]) ? document.Root(QStringLiteral("Transaction")) : nullptr;
            if (!transaction || reader.ParseTransaction(*transaction) != CDBXML::Done)
                failed = true;
        },
        minSeconds, minDocuments, maxDocuments);

    const BenchRate reference = MeasureRate(
        [&](long index) {
            QDomDocument document;
            if (!document.setContent(texts[index % documents]))
                failed = true;
        },
        minSeconds, minDocuments, maxDocuments);

    if (failed) {
        std::fprintf(stderr, "Error: an order document was refused\n");
        return false;
    }
    table.AddRow(QStringLiteral("1. parse order document (10 items x 2 condiments)"), QStringLiteral("documents"),
                 ours, reference);
    return true;
}
