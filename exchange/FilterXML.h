#pragma once

#include <QString>
#include <QStringList>

class CBackupDB;
class CXML;

// The item filter file "Filter.xml": the filter tables of the order database
// written to a file, and a "Filter" document merged back into them. The
// merge adds and updates categories and items and deletes nothing.
//
// Database errors are not caught here: they leave the import or export where
// it stood and go to the caller (the intake's pass catches them).
class CFilterXML {
public:
    // Build cards travel in the file for this station device type only.
    static constexpr int kCardDeviceType = 1;

    CFilterXML() = default;
    virtual ~CFilterXML();

    // Whether the file opens with the root "Filter" (as the document element
    // or a child of it).
    static bool IsFilterDocument(const QString& path);
    // "Filter.xml" in the current directory.
    static QString GetFilterFilePath();

    // Replaces the file with the whole filter. False, with an "Error:" log
    // line, when the file could not be written; the old file then stays.
    bool Export(const QString& path, CBackupDB* database);

    // Merges a filter file into the tables. False when it is no filter
    // document (nothing is written) or a category lacks its name (what came
    // before it stays merged).
    bool Import(const QString& path, CBackupDB* database);
    // The same for a document already opened on its "Filter" root; the
    // source name is the file's name for the log.
    bool Import(CXML& document, const QString& sourceName, CBackupDB* database);

    // ---- The filter as a text file (FilterText.cpp) --------------------------
    // One line per category, "Category:<name> <bg> <fg> <delay>", followed by
    // its items, "<name>" or "<name> <minutes>"; CR LF, UTF-8. Stations,
    // screens, printable flags, summary names and cards are not in it.
    enum TextLineKind { CategoryLine = 1, ItemLine = 2 };

    // Replaces the file with every category and its items. False, with an
    // "Error:" log line, when it could not be written.
    bool ExportText(CBackupDB* database, const QString& path);
    // Adds and updates the file's categories and items, deleting nothing;
    // items it adds get factor 0, existing ones keep theirs. UTF-8, or
    // Windows-1252 for a file that is no valid UTF-8. All or nothing: false,
    // with an "Error:" log line, when the file cannot be read or a statement
    // failed.
    bool ImportText(CBackupDB* database, const QString& path);
    // One line of the file. An item's time comes as rounded hundredths in
    // first. A category line gives bg in first, fg in second and the delay;
    // one without those three values gives 0, 0 and 0.
    static int ParseTextLine(const QString& line, QString& name, int& first, int& second, double& delay);

    // Store a station list read from a file, normalised.
    static void SetCategoryPrimaryStation(const QString& category, const QString& list, CBackupDB* database);
    static void SetCategorySecondaryStation(const QString& category, const QString& list, CBackupDB* database);
    static void SetItemPrimaryStation(const QString& category, const QString& name, const QString& list,
                                      CBackupDB* database);
    static void SetItemSecondaryStation(const QString& category, const QString& name, const QString& list,
                                        CBackupDB* database);

    // The stations 0 to 199 of a list as the tables write it ("3; 7"), in
    // their order, each once; blanks and leading zeros are forgiven. Entries
    // that are no such number go to rejected (when given) and are left out.
    static QString NormalizeStationList(const QString& text, QStringList* rejected = nullptr);
    // A name that stays inside the card folder: not empty, no "/", no "..",
    // no leading ".".
    static bool IsPlainFileName(const QString& name);

    // The leading number of a text of any length; the default for the empty text.
    static int TextToIntOr(const QString& text, int defaultValue);
    static float TextToFloatOr(const QString& text, int defaultValue);
    static QString IntToText(int value);
    // Two decimals, C locale.
    static QString FloatToText(float value);

private:
    bool ImportTextLines(CBackupDB& database, const QString& text, const QString& sourceName);
    void ImportItems(CXML& document, const QString& category, const QString& sourceName,
                     CBackupDB& database, int& items);
    void ImportCards(CXML& document, const QString& category, const QString& name, const QString& sourceName,
                     CBackupDB& database);
};

// The pieces of the text between separators; two separators in a row give an
// empty piece, a trailing separator none. Returns how many; pieces is emptied
// first.
int SplitText(const QString& text, const QString& separator, QStringList& pieces);
