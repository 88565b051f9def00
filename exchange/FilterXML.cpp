/*
 * Writes the database's filter categories and items to an XML document and merges such a document
 * back into the database. Export goes straight from the tables to a stream writer, while Import
 * works on a parsed CXML tree. The path overload of Import opens the document and hands it to the
 * other overload, which walks it with one shared cursor: categories outside, items within, and
 * build cards as attributes of a child of the item. Each category or item is added before its
 * stations, screen and flags are set, because those calls find it by name. Station lists are
 * normalised before they are stored.
 */
#include "exchange/FilterXML.h"

#include "common/FolderHelpers.h"
#include "common/Log.h"
#include "common/TextHelpers.h"
#include "common/XML.h"
#include "orderdb/BackupDB.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <climits>

namespace {

// The import matches elements by the same constants the export writes, so a changed name also
// stops older files from being read.
const QString rootName = QStringLiteral("Filter");
const QString categoryName = QStringLiteral("Category");
const QString itemName = QStringLiteral("Item");
const QString cardsName = QStringLiteral("BuildCards");
// Inclusive: 199 is kept and 200 is rejected.
const int highestStation = 199;

// The "Printable" of a file: only a plain 0 takes it away.
bool readPrintable(const CXML& document)
{
    QString text;
    // A missing attribute short-circuits to true, so the merge sets the flag in that case instead
    // of leaving the stored one alone.
    return !document.GetValue(QStringLiteral("Printable"), text) || TextToInt(text, 1) != 0;
}

// The station-list value of a file, normalised; dropped entries are logged.
QString readStationList(const CXML& document, const QString& attribute, const QString& owner,
                        const QString& sourceName)
{
    QString text;
    // An absent attribute counts as an empty list, and the import passes that on to the setters
    // like any other value.
    if (!document.GetValue(attribute, text))
        return QString();
    QStringList rejected;
    // The setters normalise once more, which leaves a normal list as it is; this pass is the one
    // that collects the rejected entries for the log.
    const QString list = CFilterXML::NormalizeStationList(text, &rejected);
    if (!rejected.isEmpty()) {
        theLog.Write(QStringLiteral("Item filter file %1: %2 %3 ignores the entries \"%4\"")
                         .arg(sourceName, owner, attribute, rejected.join(QStringLiteral("\", \""))));
    }
    return list;
}

void writeItem(QXmlStreamWriter& xml, CBackupDB& database, const QString& category, const QString& name)
{
    QStringList cards;
    database.GetItemCards(category, name, cards, CFilterXML::kCardDeviceType);
    const int screen = database.GetItemScreen(category, name);

    xml.writeStartElement(itemName);
    xml.writeAttribute(QStringLiteral("Name"), name);
    xml.writeAttribute(QStringLiteral("PrimaryStation"), database.GetItemPrimaryStations(category, name));
    xml.writeAttribute(QStringLiteral("SlaveStation"), database.GetItemSecondaryStations(category, name));
    // A negative screen becomes an empty text. The item import parses this attribute with -1 as
    // its fallback, so both sides use a negative number for it.
    xml.writeAttribute(QStringLiteral("Screen"), screen < 0 ? QString() : CFilterXML::IntToText(screen));
    xml.writeAttribute(QStringLiteral("Printable"),
                       database.IsItemPrintable(category, name) != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("PrepTime"), CFilterXML::FloatToText(database.GetItemPrepTime(category, name)));
    // An item without cards gets no element at all, and a later import then keeps whatever cards
    // the target already holds.
    if (!cards.isEmpty()) {
        xml.writeStartElement(cardsName);
        xml.writeAttribute(QStringLiteral("Count"), CFilterXML::IntToText(int(cards.size())));
        // Two cards give Count="2" with B0 and B1. ImportCards stops at the first number it
        // misses, so the numbering has to run from 0 without gaps.
        for (int i = 0; i < cards.size(); ++i)
            xml.writeAttribute(QStringLiteral("B") + CFilterXML::IntToText(i), cards.at(i));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// False only when the document reads cleanly to its end and neither its
// element nor one of that element's children is a "Filter": then the
// document that CXML would build has none either. Every order passes here,
// and one of thousands of items costs a tree of them to build for nothing.
bool MayHoldFilterRoot(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    // Without namespace processing a prefix that was never declared is no error, and the name is
    // compared exactly as written.
    reader.setNamespaceProcessing(false);
    int depth = 0;
    for (reader.readNext(); !reader.atEnd() && !reader.hasError(); reader.readNext()) {
        switch (reader.tokenType()) {
        case QXmlStreamReader::StartElement:
            // Depth 1 is the document element and depth 2 its children. In
            // <Order><Filter/></Order> the match comes at depth 2; one level further down the name
            // is ignored.
            if (++depth <= 2 && reader.qualifiedName() == rootName)
                return true;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        // A DTD or an entity the reader left alone: the tree's reader decides.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return true;
        default:
            break;
        }
    }
    // A malformed document counts as a possible match, which leaves the verdict to CXML.
    return reader.hasError();
}

} // namespace

CFilterXML::~CFilterXML() = default;

bool CFilterXML::IsFilterDocument(const QString& path)
{
    QFile file(path);
    // The scan needs no tree, so only a possible match pays for opening the file a second time,
    // and that second opening decides. A file that cannot be read is no filter document.
    if (!file.open(QIODevice::ReadOnly) || !MayHoldFilterRoot(file.readAll()))
        return false;
    CXML document;
    return document.Open(path, rootName, false);
}

QString CFilterXML::GetFilterFilePath()
{
    return QStringLiteral("./Filter.xml");
}

// Written with a stream writer so that the attributes keep the order in
// which readers of the file expect them.
bool CFilterXML::Export(const QString& path, CBackupDB* database)
{
    if (!database) {
        theLog.WriteError(QStringLiteral("no order database to write the item filter file %1 from").arg(path));
        return false;
    }
    QStringList names, primary, secondary, screen, delay;
    QList<int> bg, fg, printable;
    // The lists run in parallel: index i in each of them belongs to the category names.at(i), and
    // the loop below relies on their having equal length.
    database->GetCategoryList(names, &bg, &fg, &primary, &secondary, &screen, &printable, &delay);

    // Output goes to a temporary file that replaces the target only in commit(). Leaving earlier,
    // also through a database exception, discards it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        theLog.WriteError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(rootName);
    for (int i = 0; i < names.size(); ++i) {
        xml.writeStartElement(categoryName);
        xml.writeAttribute(QStringLiteral("Name"), names.at(i));
        // Only the low 16 bits are written, as an unsigned number: -1 comes out as 65535, and
        // 65541 as 5.
        xml.writeAttribute(QStringLiteral("BG"), IntToText(quint16(bg.at(i))));
        xml.writeAttribute(QStringLiteral("FG"), IntToText(quint16(fg.at(i))));
        xml.writeAttribute(QStringLiteral("PrimaryStation"), primary.at(i));
        xml.writeAttribute(QStringLiteral("SlaveStation"), secondary.at(i));
        xml.writeAttribute(QStringLiteral("Screen"), screen.at(i));
        xml.writeAttribute(QStringLiteral("Printable"), IntToText(printable.at(i)));
        xml.writeAttribute(QStringLiteral("Delay"), delay.at(i));
        QStringList items;
        database->GetCategoryItemNames(names.at(i), items);
        // Items are nested in their category's element; the import takes an item's category from
        // this nesting, as the item itself does not name it.
        for (const QString& item : items)
            writeItem(xml, *database, names.at(i), item);
        xml.writeEndElement();
    }
    // This also closes the root element, which is still open here.
    xml.writeEndDocument();
    // After a write error the commit is skipped by the short circuit, so a partial document never
    // replaces the old file.
    if (xml.hasError() || !file.commit()) {
        theLog.WriteError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

bool CFilterXML::Import(const QString& path, CBackupDB* database)
{
    // The log lines carry the bare file name, without its folder.
    const QString sourceName = QFileInfo(path).fileName();
    CXML document;
    if (!document.Open(path, rootName, false)) {
        theLog.WriteError(QStringLiteral("item filter file %1 is no \"Filter\" document; nothing merged").arg(sourceName));
        return false;
    }
    return Import(document, sourceName, database);
}

bool CFilterXML::Import(CXML& document, const QString& sourceName, CBackupDB* database)
{
    if (!database) {
        theLog.WriteError(QStringLiteral("no order database to merge the item filter file %1 into").arg(sourceName));
        return false;
    }
    theLog.Write(QStringLiteral("Merging the item filter file ") + sourceName);
    // Both count finished entries only; ImportItems raises the item count through its reference,
    // across all categories.
    int categories = 0;
    int items = 0;
    // The walk starts at the root, wherever earlier reads have left the cursor.
    document.GoToRoot();
    while (document.NextElement(categoryName)) {
        QString name;
        if (!document.GetValue(QStringLiteral("Name"), name)) {
            // The number reported is that of the failing category: after two merged ones, a
            // nameless third gives "category 3" and "after 2 categories". A nameless item is
            // treated more mildly and ends only its own category.
            theLog.WriteError(QStringLiteral("item filter file %1: category %2 has no name; merge stopped after %3 "
                                             "categories, %4 items")
                                  .arg(sourceName, QString::number(categories + 1),
                                       QString::number(categories), QString::number(items)));
            return false;
        }
        QString text;
        const int bg = document.GetValue(QStringLiteral("BG"), text) ? TextToInt(text, 0) : 0;
        const int fg = document.GetValue(QStringLiteral("FG"), text) ? TextToInt(text, 0) : 0;
        const QString owner = QStringLiteral("category \"%1\"").arg(name);
        const QString primary = readStationList(document, QStringLiteral("PrimaryStation"), owner, sourceName);
        const QString secondary = readStationList(document, QStringLiteral("SlaveStation"), owner, sourceName);
        const float delay = document.GetValue(QStringLiteral("Delay"), text) ? TextToFloat(text, 0.0f) : 0.0f;
        // A missing attribute gives 0 here, while a present one is parsed with -1 as the fallback.
        // ImportItems uses -1 in both cases.
        const int screen = document.GetValue(QStringLiteral("Screen"), text) ? TextToInt(text, -1) : 0;

        // Nothing asks whether the category exists: it is added and then updated under the same
        // name, so one path serves new and known categories.
        database->AddCategory(name, bg, fg);
        database->UpdateCategory(name, name, bg, fg);
        SetCategoryPrimaryStation(name, primary, database);
        SetCategorySecondaryStation(name, secondary, database);
        database->SetCategoryDelay(name, delay);
        database->SetCategoryScreen(name, screen);
        database->SetCategoryPrintable(name, readPrintable(document));

        // ImportItems moves the same cursor on to the items. Without the saved position the search
        // for the next category would go on from there.
        document.SaveCursor();
        ImportItems(document, name, sourceName, *database, items);
        document.RestoreCursor();
        ++categories;
    }
    theLog.Write(QStringLiteral("Merged the item filter file %1: %2 categories, %3 items")
                     .arg(sourceName, QString::number(categories), QString::number(items)));
    return true;
}

// An item's factor is not in the file, so the merge leaves it as it is.
void CFilterXML::ImportItems(CXML& document, const QString& category, const QString& sourceName,
                             CBackupDB& database, int& items)
{
    // The cursor stays on the item for the whole pass, since ImportCards reads that item's child
    // from it.
    while (document.NextElement(itemName)) {
        QString name;
        if (!document.GetValue(QStringLiteral("Name"), name)) {
            theLog.Write(QStringLiteral("Item filter file %1: an item of category \"%2\" has no name; "
                                        "the category's further items are skipped")
                             .arg(sourceName, category));
            return;
        }
        QString text;
        const QString owner = QStringLiteral("item \"%1\"").arg(name);
        const QString primary = readStationList(document, QStringLiteral("PrimaryStation"), owner, sourceName);
        const QString secondary = readStationList(document, QStringLiteral("SlaveStation"), owner, sourceName);
        const float prepTime = document.GetValue(QStringLiteral("PrepTime"), text) ? TextToFloatOr(text, 0) : 0.0f;
        const int screen = document.GetValue(QStringLiteral("Screen"), text) ? TextToInt(text, -1) : -1;

        // The item has to exist before the calls below, which address it by category and name.
        database.AddFilterItem(name, category);
        SetItemPrimaryStation(category, name, primary, &database);
        SetItemSecondaryStation(category, name, secondary, &database);
        database.SetItemPrepTime(category, name, prepTime);
        database.SetItemScreen(category, name, screen);
        database.SetItemPrintable(category, name, readPrintable(document));
        ImportCards(document, category, name, sourceName, database);
        ++items;
    }
}

// "Count" above 0 replaces the item's cards by the names given, even by
// none; otherwise the cards stay.
void CFilterXML::ImportCards(CXML& document, const QString& category, const QString& name,
                             const QString& sourceName, CBackupDB& database)
{
    QString text;
    // Without the element or its count the item's cards are not touched.
    if (!document.GetChildAttribute(cardsName, QStringLiteral("Count"), text))
        return;
    const int count = TextToIntOr(text, 0);
    if (count <= 0)
        return;
    QStringList files;
    for (int i = 0; i < count; ++i) {
        QString file;
        // The first missing number ends the list, so an overstated count does no harm: with
        // Count="2000000000" and only B0 and B1 present, the loop ends at i = 2.
        if (!document.GetChildAttribute(cardsName, QStringLiteral("B") + IntToText(i), file))
            break;
        if (!IsPlainFileName(file)) {
            theLog.Write(QStringLiteral("Item filter file %1: item \"%2\" skips the build card \"%3\": "
                                        "not a plain file name")
                             .arg(sourceName, name, file));
            // A refused name leaves no gap: if B1 of three is "../x", the list holds B0 and B2, in
            // that order.
            continue;
        }
        files << file;
    }
    database.SetItemCards(category, name, files, kCardDeviceType);
}

void CFilterXML::SetCategoryPrimaryStation(const QString& category, const QString& list, CBackupDB* database)
{
    // The flag picks the list: true for the primary stations, false for the secondary ones, as in
    // the item setters below. Since the text is normalised here, a caller may pass it raw.
    database->SetCategoryStations(category, NormalizeStationList(list), true);
}

void CFilterXML::SetCategorySecondaryStation(const QString& category, const QString& list, CBackupDB* database)
{
    database->SetCategoryStations(category, NormalizeStationList(list), false);
}

void CFilterXML::SetItemPrimaryStation(const QString& category, const QString& name, const QString& list,
                                       CBackupDB* database)
{
    database->SetItemStations(category, name, NormalizeStationList(list), true);
}

void CFilterXML::SetItemSecondaryStation(const QString& category, const QString& name, const QString& list,
                                         CBackupDB* database)
{
    database->SetItemStations(category, name, NormalizeStationList(list), false);
}

// With "; " as the separator, "007;3; abc;3;200" gives "7; 3": "abc" and "200" are rejected, and
// the second 3 is dropped silently as a duplicate.
QString CFilterXML::NormalizeStationList(const QString& text, QStringList* rejected)
{
    const QString separator = GetListSeparator();
    QStringList stations;
    // Splitting at the separator without its blanks accepts "3;7" as well as "3; 7".
    for (const QString& piece : text.split(separator.trimmed(), Qt::SkipEmptyParts)) {
        const QString entry = piece.trimmed();
        if (entry.isEmpty())
            continue;
        bool digits = true;
        // Only the ASCII digits pass, so a sign, an inner blank or a digit of another script
        // rejects the entry.
        for (const QChar c : entry)
            digits = digits && c >= u'0' && c <= u'9';
        // Nine digits always fit an int; a longer entry is rejected without being converted.
        const int station = digits && entry.size() <= 9 ? entry.toInt() : -1;
        if (station < 0 || station > highestStation) {
            if (rejected)
                *rejected << entry;
            continue;
        }
        const QString written = IntToText(station);
        // The rewritten number is compared, not the entry, so "07" and "7" count as the same
        // station.
        if (!stations.contains(written))
            stations << written;
    }
    return stations.join(separator);
}

bool CFilterXML::IsPlainFileName(const QString& name)
{
    // One rule for every file name taken from outside text; an empty name
    // comes back changed as well.
    return MakeSafeFileName(name) == name;
}

int CFilterXML::TextToIntOr(const QString& text, int defaultValue)
{
    const long value = TextToLong(text, defaultValue);
    // Where long is wider than int, a plain cast could wrap: 3000000000 becomes 2147483647 here
    // instead of a negative number.
    return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : int(value);
}

float CFilterXML::TextToFloatOr(const QString& text, int defaultValue)
{
    return float(TextToDouble(text, defaultValue));
}

QString CFilterXML::IntToText(int value)
{
    // The leading :: is needed: the member hides the global helper of the same name, and without
    // it the function would call itself endlessly.
    return ::IntToText(value);
}

QString CFilterXML::FloatToText(float value)
{
    return ::FloatToText(value);
}
