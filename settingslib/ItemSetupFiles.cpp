/*
 * Exchanges the item filter's categories and items with files. Import picks a reader by the file
 * name; the text reader classifies each line with ParseTextLine and passes it to AddCategory or
 * AddItemToCategory, so it merges into the tree and database and removes nothing. Item lines
 * depend on the category line before them, which makes line order significant. Export takes its
 * data from the database, not from the tree.
 */
#include "settingslib/ItemSetup.h"

#include "common/FilePicker.h"
#include "common/Log.h"
#include "common/TextHelpers.h"
#include "common/UnicodeConverter.h"
#include "common/XML.h"
#include "orderdb/BackupDB.h"
#include "settingslib/CheckedTreeCtrl.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cmath>

// The item setup's text files: a category line "<name> <bg> <fg>", then its
// item lines "<name>", "<name> <minutes>" or "<name> <minutes> <factor>".

namespace {

const QString textFilter = QStringLiteral("Text Files (*.txt);;All Files (*)");

// The process's current folder, put back when the scope ends: the settings
// and working files are found relative to it, and a file dialog may move it.
class CurrentFolderKeeper {
public:
    CurrentFolderKeeper() : m_folder(QDir::currentPath()) {}
    ~CurrentFolderKeeper() { QDir::setCurrent(m_folder); }
    CurrentFolderKeeper(const CurrentFolderKeeper&) = delete;
    CurrentFolderKeeper& operator=(const CurrentFolderKeeper&) = delete;

private:
    QString m_folder;
};

QString pickFile(IFilePicker::FileRequest::Purpose purpose)
{
    // Must be created before the picker runs, so that its destructor restores the folder on every
    // way out of this function.
    CurrentFolderKeeper keeper;
    IFilePicker::FileRequest request;
    request.purpose = purpose;
    request.filter = textFilter;
    request.defaultSuffix = QStringLiteral("txt");
    // A cancelled dialog gives an empty path, which both callers treat as nothing to do.
    return IFilePicker::current().PickFile(request).value_or(QString());
}

} // namespace

void CItemSetup::OnImportFile()
{
    const QString path = pickFile(IFilePicker::FileRequest::Purpose::Open);
    const QString upper = path.toUpper();
    // The test is for the text anywhere in the path, in either case, and ".txt" is tried first. An
    // empty path matches neither branch.
    if (upper.contains(QStringLiteral(".TXT")))
        ImportTextFile(path);
    else if (upper.contains(QStringLiteral(".XML")))
        ImportXmlFile(path);
}

void CItemSetup::ImportTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString content = CUnicodeConverter::TextFileToWide(file.readAll());
    QString category;
    // Splitting at the line feed leaves a carriage return at the end of Windows lines; trimming
    // removes it.
    for (const QString& raw : content.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        QString name;
        int first = 0;
        int second = 0;
        const int kind = ParseTextLine(line, name, first, second);
        name = name.trimmed();
        if (kind == CategoryLine) {
            // The result is not needed: when the category exists already, its colours stay and the
            // following items are still added to it.
            AddCategory(name, first, second);
            category = name;
            continue;
        }
        // Items ahead of the first category line go to the category of the current tree entry.
        // That name is then kept until a category line replaces it.
        if (category.isEmpty())
            category = CategoryOf(m_tree->currentItem());
        AddItemToCategory(name, category, first, second);
    }
}

void CItemSetup::ImportXmlFile(const QString& path)
{
    CXML document;
    if (!document.Open(path, QStringLiteral("Filter"), false))
        return;
    QString value;
    document.GoToRoot();
    while (document.NextElement(QStringLiteral("Category"))) {
        for (const char* name : {"Name", "BG", "FG", "PrimaryStation", "SlaveStation"})
            document.GetValue(QString::fromUtf8(name), value);
        // Reading the items moves the cursor inside the category, so its position is saved here
        // and restored afterwards for the outer loop to continue from.
        document.SaveCursor();
        while (document.NextElement(QStringLiteral("Item"))) {
            for (const char* name : {"Name", "PrimaryStation", "SlaveStation", "PrepTime", "PrepFactor"})
                document.GetValue(QString::fromUtf8(name), value);
        }
        document.RestoreCursor();
    }
}

void CItemSetup::OnExportFile()
{
    const QString path = pickFile(IFilePicker::FileRequest::Purpose::Save);
    if (path.isEmpty() || !m_database)
        return;
    QStringList names;
    QList<int> background, text;
    // The lists run in parallel: one index gives a category's name, background and text colour.
    m_database->GetCategoryList(names, &background, &text, nullptr, nullptr, nullptr, nullptr, nullptr);
    QString lines;
    for (int i = 0; i < names.size(); ++i) {
        lines += QStringLiteral("%1 %2 %3\r\n").arg(names.at(i)).arg(background.at(i)).arg(text.at(i));
        QStringList items;
        QList<int> prepTimes;
        m_database->GetCategoryItems(names.at(i), -1, items, nullptr, nullptr, nullptr, &prepTimes);
        for (int j = 0; j < items.size(); ++j) {
            // Times are held in hundredths of a minute, so 150 is written as "1.50". A time below
            // 1 is left out and the line holds just the name.
            lines += prepTimes.at(j) >= 1
                ? QStringLiteral("%1 %2\r\n").arg(items.at(j), QString::number(prepTimes.at(j) / 100.0, 'f', 2))
                : items.at(j) + QStringLiteral("\r\n");
        }
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(lines.toUtf8()) < 0 || !file.commit())
        theLog.WriteError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

// Works from the end of the line, since names may contain blanks. "Hot Drinks 3 15" is a category
// with 3 and 15; "Tomato Soup 5" is an item with time 5, because "Soup" is no integer.
int CItemSetup::ParseTextLine(const QString& line, QString& name, int& first, int& second)
{
    const QString text = line.trimmed();
    name = text;
    first = 0;
    second = 0;
    // A single word cannot carry figures, so the whole line is the name and both values stay 0.
    const qsizetype lastBlank = text.lastIndexOf(u' ');
    if (lastBlank < 0)
        return ItemLine;
    const QString last = text.mid(lastBlank + 1);
    if (!IsInteger(last) && !IsNumber(last))
        return ItemLine;
    const QString rest = text.left(lastBlank).trimmed();
    const qsizetype restBlank = rest.lastIndexOf(u' ');
    if (restBlank < 0) {
        // A one-word name before a decimal number keeps it as part of the name.
        if (IsInteger(last)) {
            name = rest;
            first = LeadingInt(last);
        }
        return ItemLine;
    }
    const QString secondLast = rest.mid(restBlank + 1).trimmed();
    if (!IsInteger(secondLast)) {
        name = rest;
        first = IsInteger(last) ? LeadingInt(last) : 0;
        return ItemLine;
    }
    name = rest.left(restBlank).trimmed();
    first = LeadingInt(secondLast);
    // Two figures at the end are told apart by the last one: "Soup 5 12" is a category line, "Soup
    // 5 1.25" an item line.
    if (IsInteger(last)) {
        second = LeadingInt(last);
        return CategoryLine;
    }
    // Rounding rather than truncating keeps a product such as 114.99999 from becoming 114; "1.25"
    // gives 125.
    second = int(std::llround(TextToDouble(last, 0) * 100.0));
    return ItemLine;
}

bool CItemSetup::IsInteger(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = text.startsWith(u'-') ? 1 : 0; i < text.size(); ++i) {
        // isDigit also accepts digits of other scripts, so the code limit narrows it to 0 to 9.
        if (!text.at(i).isDigit() || text.at(i).unicode() > 127)
            return false;
    }
    return true;
}

bool CItemSetup::IsNumber(const QString& text)
{
    return !text.isEmpty() && IsInteger(QString(text).remove(u'.'));
}
