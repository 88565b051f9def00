#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>
#include <unordered_map>

class CXML;

// A text id: the number under which a user-visible text is looked up.
using LanguageTextId = int;

// The table of user-visible texts: built-in English texts, replaced by id
// from a language file in "Language/", which may also name a dialog font.
// Knows no widgets; dialogs are translated through CDialogTranslator.
// Filled and emptied on the user-interface thread only; other threads only
// read it in between.
class CLanguageManager {
public:
    CLanguageManager();

    static CLanguageManager& GetInstance();

    // Loads "Language/<fileName>" over the built-in texts. Loading the name
    // already loaded changes nothing. False when the file does not exist; a
    // malformed file is reported to the user and leaves the built-in texts.
    bool Load(const QString& fileName);
    // The text of an id; empty when the id is unknown.
    QString GetText(LanguageTextId id) const;
    // The text of an id with %1, %2... (also written %1!d!) replaced by the
    // arguments in their positions.
    QString Format(LanguageTextId id, const QStringList& args) const;
    // As Format, with the built-in English text while the table holds none
    // for the id (before any table was loaded).
    QString FormatOrBuiltIn(LanguageTextId id, const QStringList& args) const;
    static QString FormatText(const QString& pattern, const QStringList& args);

    void Clear();
    // Null until a language file was loaded.
    const QFont* GetFont() const;

    // With an XML cursor, writes one "Str" per built-in text under it;
    // without one, stores the built-in texts in the table.
    void BuildDefaultTexts(CXML* xml);
    static void WriteHeader(CXML& xml, const QString& name, const QString& note);
    static void WriteFont(CXML& xml, const QString& face, int size);
    // The translators' template: every built-in text with an empty "Foreign".
    static bool WriteDefaultFile(const QString& path);
    // What the main program does at start: load the language file named by
    // the settings, then write "Language/def.xml" afresh.
    bool StartUp(const QString& languageFileName);

    QString FileName() const { return m_fileName; }
    QString Name() const { return m_name; }
    QString Note() const { return m_note; }
    QString FontFace() const { return m_fontFace; }
    int FontSize() const { return m_fontSize; }

private:
    static void WriteDefaultTexts(CXML& xml);
    static void AddDefaultText(CXML& xml, LanguageTextId id, const QString& text);
    void ReadFile(const QString& path);
    void CreateFont();

    QString m_fileName;
    QString m_name;
    QString m_note;
    QString m_fontFace;
    int m_fontSize = 8;
    std::optional<QFont> m_font;
    std::unordered_map<LanguageTextId, QString> m_texts;
};
