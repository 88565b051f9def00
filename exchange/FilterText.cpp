/*
 * Moves the item filter between the order database and a plain text file in which each category
 * line is followed by the lines of its items. ExportText() writes the categories with their
 * colours and delays, and the items with their preparation times. ImportText() decodes such a file
 * and has ImportTextLines() store it line by line inside one all-or-nothing database run, with
 * ParseTextLine() splitting each line into name and numbers. The import adds and updates entries;
 * those the text doesn't name stay as they are.
 */
#include "exchange/FilterXML.h"

#include "common/Log.h"
#include "common/TextHelpers.h"
#include "common/UnicodeConverter.h"
#include "orderdb/BackupDB.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

namespace {

const QString categoryMarker = QStringLiteral("Category:");
const QString blank = QStringLiteral(" ");

// "%.2f" in the C locale.
QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// A word that reads wholly as a decimal number of 1 to 9 characters:
// optional sign, digits, optional decimal point.
bool readNumber(const QString& word, double& value)
{
    // The pattern has no exponent, so "1e5" is refused, as is "1234567.89" with its 10 characters.
    // Such a word stays part of the name.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (word.size() > 9 || !pattern.match(word).hasMatch())
        return false;
    value = word.toDouble();
    return true;
}

// The words from first up to (not including) end, joined by single blanks.
QString joinWords(const QStringList& words, qsizetype end)
{
    // SplitText() keeps empty pieces between separators, so a run of blanks inside a name survives
    // splitting and joining.
    return words.mid(0, end).join(blank);
}

} // namespace

// Drops one empty piece at the end and keeps the others: "a,,b," split at "," gives "a", "" and
// "b", so 3. Earlier contents of pieces are cleared, also for an empty text.
int SplitText(const QString& text, const QString& separator, QStringList& pieces)
{
    pieces.clear();
    if (text.isEmpty())
        return 0;
    pieces = text.split(separator);
    if (pieces.last().isEmpty())
        pieces.removeLast();
    return int(pieces.size());
}

// Reads the numbers from the end of the line, as names may contain blanks. "Cheese Burger 1.50"
// gives the name "Cheese Burger" and first = 150; "Category:Hot Drinks 255 0 2.5" gives "Hot
// Drinks", first = 255, second = 0 and delay = 2.5. A line without a usable number at its end
// keeps its whole text as the name, with zeros.
int CFilterXML::ParseTextLine(const QString& line, QString& name, int& first, int& second, double& delay)
{
    first = 0;
    second = 0;
    delay = 0.0;
    QString text = line.trimmed();
    const int kind = text.contains(categoryMarker) ? CategoryLine : ItemLine;
    text.remove(categoryMarker);
    name = text;

    QStringList words;
    if (SplitText(text, blank, words) <= 1)
        return kind;
    double number = 0.0;
    if (!readNumber(words.last(), number) || number < 0)
        return kind;
    if (kind == ItemLine) {
        // Rounded because 1.15 * 100.0 falls just below 115 in binary and a plain cast would give
        // 114.
        first = int(std::llround(number * 100.0));
        name = joinWords(words, words.size() - 1);
        return kind;
    }
    // A category needs at least one name word plus its three numbers; with fewer words the text
    // stays the name.
    if (words.size() < 4)
        return kind;
    delay = number;
    second = TextToInt(words.at(words.size() - 2), 0);
    first = TextToInt(words.at(words.size() - 3), 0);
    name = joinWords(words, words.size() - 3).trimmed();
    return kind;
}

// The lists filled by one database call run in parallel, so index i or j picks the values of a
// single category or item.
bool CFilterXML::ExportText(CBackupDB* database, const QString& path)
{
    if (!database) {
        theLog.WriteError(QStringLiteral("no order database to write the item filter text %1 from").arg(path));
        return false;
    }
    QStringList names, delays;
    QList<int> bg, fg;
    database->GetCategoryList(names, &bg, &fg, nullptr, nullptr, nullptr, nullptr, &delays);

    QString text;
    for (int i = 0; i < names.size(); ++i) {
        text += QStringLiteral("%1%2 %3 %4 %5\r\n")
                    .arg(categoryMarker, names.at(i), QString::number(bg.at(i)), QString::number(fg.at(i)),
                         delays.at(i));
        QStringList items;
        QList<int> prepTimes;
        database->GetCategoryItems(names.at(i), -1, items, nullptr, nullptr, nullptr, &prepTimes);
        for (int j = 0; j < items.size(); ++j) {
            // Preparation times are held in hundredths: 150 is written as "1.50", while 0 writes
            // the name alone, which ParseTextLine() reads back as 0.
            text += prepTimes.at(j) != 0 ? items.at(j) + blank + twoDecimals(prepTimes.at(j) / 100.0) : items.at(j);
            text += QStringLiteral("\r\n");
        }
    }

    // QSaveFile replaces the target only in commit(), so a failed write leaves the previous file
    // in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        theLog.WriteError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

bool CFilterXML::ImportText(CBackupDB* database, const QString& path)
{
    const QString sourceName = QFileInfo(path).fileName();
    if (!database) {
        theLog.WriteError(QStringLiteral("no order database to read the item filter text %1 into").arg(sourceName));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        theLog.WriteError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    const QString text = CUnicodeConverter::TextFileToWide(file.readAll());
    return database->RunAllOrNothing(QStringLiteral("import_filter_text"),
                                     [&] { return ImportTextLines(*database, text, sourceName); });
}

// Any failed statement ends the import, which is then undone whole.
bool CFilterXML::ImportTextLines(CBackupDB& database, const QString& text, const QString& sourceName)
{
    // Carries the latest category name over to the item lines after it, so the order of lines
    // matters.
    QString category;
    int lineNumber = 0;
    for (const QString& rawLine : text.split(u'\n')) {
        // Blank lines count too, so the number in a message matches the line in the file.
        ++lineNumber;
        // Also removes the "\r" left over from "\r\n" line ends.
        const QString line = rawLine.trimmed();
        if (line.isEmpty())
            continue;
        QString name;
        int first = 0;
        int second = 0;
        double delay = 0.0;
        const int kind = ParseTextLine(line, name, first, second, delay);
        // A blank after the marker, as in "Category: Drinks", is still in front of the name when
        // ParseTextLine() returns early.
        name = name.trimmed();
        if (name.isEmpty()) {
            theLog.Write(QStringLiteral("Item filter text %1: line %2 names nothing and is skipped")
                             .arg(sourceName, QString::number(lineNumber)));
            continue;
        }
        bool done = true;
        if (kind == CategoryLine) {
            done = database.FilterCategoryExists(name) ? database.UpdateCategory(name, name, first, second)
                                                       : database.AddCategory(name, first, second);
            done = done && database.SetCategoryDelay(name, float(delay));
            category = name;
        } else {
            // Only a new item gets the factor 0; a known one keeps its own. The preparation time
            // is set for both, so a line without a number resets it to 0.
            if (!database.FilterItemExists(category, name)) {
                done = database.AddFilterItem(name, category)
                    && database.SetItemFactor(category, name, 0.0f);
            }
            done = done && database.SetItemPrepTime(category, name, float(first / 100.0));
        }
        if (!done) {
            theLog.WriteError(QStringLiteral("item filter text %1: line %2 could not be stored")
                                  .arg(sourceName, QString::number(lineNumber)));
            return false;
        }
    }
    return true;
}
