/*
 * Keeps the table of user-visible texts and the dialog font. Load fills the table with the
 * built-in texts first and then lets a language file replace them by id, so an id the file lacks
 * keeps its English text. GetText and the Format methods read that table, and FormatText fills in
 * the arguments. The write methods go the other way and turn the built-in texts into a template
 * file through an XML cursor.
 */
#include "common/LanguageManager.h"

#include "common/LanguageTexts.h"
#include "common/Log.h"
#include "common/Notifier.h"
#include "common/XML.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>
#include <climits>

namespace {

// Relative, so the current folder decides which "Language" folder is read and written.
const QString kFolder = QStringLiteral("Language");
const QString kDefaultFace = QStringLiteral("MS Sans Serif");

// Numbers in language files read as the leading decimal digits; anything
// else (empty, missing, not a number) is 0.
int DecimalValue(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        negative = t[i++] == '-';
    qint64 value = 0;
    // isDigit also accepts digits of other scripts, which the subtraction of '0' would misread,
    // hence the ASCII test. Stopping once the value exceeds INT_MAX keeps the 64-bit number from
    // overflowing: "3000000000" ends as 2147483647, and "12px" as 12.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128 && value <= INT_MAX; ++i)
        value = value * 10 + (t[i].unicode() - '0');
    value = std::min<qint64>(value, INT_MAX);
    return static_cast<int>(negative ? -value : value);
}

// A language file name comes from the settings: it names a file inside
// "Language" and nothing else.
bool IsPlainFileName(const QString& name)
{
    return !name.contains('/') && !name.contains('\\') && !name.startsWith('.');
}

QString ValueOf(const CXML& xml, const QString& name)
{
    QString value;
    xml.GetValue(name, value);
    return value;
}

}

CLanguageManager::CLanguageManager() = default;

CLanguageManager& CLanguageManager::GetInstance()
{
    static CLanguageManager instance;
    return instance;
}

bool CLanguageManager::Load(const QString& fileName)
{
    // A fresh manager has an empty name too, so loading the empty name lands here and still has to
    // fill the table.
    if (fileName == m_fileName) {
        if (m_fileName.isEmpty())
            BuildDefaultTexts(nullptr);
        return true;
    }
    Clear();
    BuildDefaultTexts(nullptr);
    if (!IsPlainFileName(fileName)) {
        theLog.WriteError(QStringLiteral("language file name refused: ") + fileName);
        return false;
    }
    m_fileName = fileName;
    const QString path = kFolder + '/' + fileName;
    if (!QFileInfo::exists(path)) {
        // Forgetting the name lets a later Load of the same name look for the file again instead
        // of returning early as already loaded.
        m_fileName.clear();
        return false;
    }
    // The name stays set even when reading fails, so loading it again neither parses the file nor
    // reports it a second time.
    ReadFile(path);
    return true;
}

void CLanguageManager::ReadFile(const QString& path)
{
    bool ok = false;
    try {
        CXML xml;
        if (xml.Open(path, QStringLiteral("Language"), false)) {
            m_name = ValueOf(xml, QStringLiteral("Name"));
            m_note = ValueOf(xml, QStringLiteral("Note"));
            if (xml.EnterChild(QStringLiteral("Font"))) {
                m_fontFace = ValueOf(xml, QStringLiteral("Name"));
                m_fontSize = DecimalValue(ValueOf(xml, QStringLiteral("Size")));
                // Back to the root, because the "Str" elements are searched there and not under
                // "Font".
                xml.GoToParent();
            } else {
                m_fontFace.clear();
                m_fontSize = 0;
            }
            if (m_fontFace.isEmpty())
                m_fontFace = kDefaultFace;
            for (bool more = xml.EnterChild(QStringLiteral("Str")); more;
                 more = xml.NextElement(QStringLiteral("Str"))) {
                // An untranslated entry falls back to the file's own English text, so a
                // half-finished translation shows no blanks.
                QString text = ValueOf(xml, QStringLiteral("Foreign"));
                if (text.isEmpty())
                    text = ValueOf(xml, QStringLiteral("Eng"));
                // When an id occurs twice the later entry wins. An id that is not a number counts
                // as 0.
                m_texts[DecimalValue(ValueOf(xml, QStringLiteral("Id")))] = text;
            }
            // Uses the face and size read above, so it has to come after them.
            CreateFont();
            ok = true;
        }
    } catch (const std::exception& e) {
        theLog.WriteError(QStringLiteral("reading %1: %2").arg(path, QString::fromLocal8Bit(e.what())));
    }
    if (!ok) {
        theLog.WriteError(QStringLiteral("language file has errors: ") + path);
        Notifier::current().message(
            QStringLiteral("Your language file(%1) have errors, please check it!\n\r"
                           "The default language will be used.").arg(path));
    }
}

// The dialogs' classic face stands for the desktop's sans-serif font.
void CLanguageManager::CreateFont()
{
    // The font database needs a GUI application; without one a plain QFont is the starting point.
    QFont font = qGuiApp ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont();
    if (m_fontFace.compare(kDefaultFace, Qt::CaseInsensitive) != 0)
        font.setFamily(m_fontFace);
    font.setStyleHint(QFont::SansSerif);
    // Qt accepts only point sizes above 0; a missing or unreadable size keeps that of the starting
    // font.
    if (m_fontSize > 0)
        font.setPointSize(m_fontSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    m_font = font;
}

QString CLanguageManager::GetText(LanguageTextId id) const
{
    const auto it = m_texts.find(id);
    return it == m_texts.end() ? QString() : it->second;
}

QString CLanguageManager::Format(LanguageTextId id, const QStringList& args) const
{
    return FormatText(GetText(id), args);
}

QString CLanguageManager::FormatOrBuiltIn(LanguageTextId id, const QStringList& args) const
{
    QString pattern = GetText(id);
    // An entry stored with an empty text takes this path as well as a missing one.
    if (pattern.isEmpty()) {
        for (const BuiltInText& entry : BuiltInLanguageTexts()) {
            if (entry.id == id) {
                pattern = QString::fromUtf8(entry.text);
                break;
            }
        }
    }
    return FormatText(pattern, args);
}

// One pass over the pattern, so an argument is never read as a pattern:
// "%N" or "%N!fmt!" takes argument N; a number without an argument, or any
// other "%", stays as written.
QString CLanguageManager::FormatText(const QString& pattern, const QStringList& args)
{
    QString out;
    out.reserve(pattern.size());
    qsizetype i = 0;
    while (i < pattern.size()) {
        qsizetype end = i + 1;
        int number = 0;
        if (pattern[i] == '%') {
            // Reads at most two digits, so with twelve or more arguments "%123" is argument 12
            // followed by a "3".
            while (end < pattern.size() && end - i <= 2 && pattern[end] >= '0' && pattern[end] <= '9')
                number = number * 10 + (pattern[end++].unicode() - '0');
        }
        // Copies one character only and scans on from the next, so "%%1" with the argument "x"
        // gives "%x".
        if (number < 1 || number > args.size()) {
            out += pattern[i++];
            continue;
        }
        if (end < pattern.size() && pattern[end] == '!') {
            const qsizetype close = pattern.indexOf('!', end + 1);
            // Skips the format part, so "%1!d!" is replaced as a whole. An empty "!!" or a mark
            // that is never closed is kept as ordinary text.
            if (close > end + 1)
                end = close + 1;
        }
        out += args[number - 1];
        i = end;
    }
    return out;
}

void CLanguageManager::Clear()
{
    m_texts.clear();
    m_fileName.clear();
    m_name.clear();
    m_note.clear();
    m_fontFace.clear();
    m_fontSize = 8;
    m_font.reset();
}

const QFont* CLanguageManager::GetFont() const
{
    // Points into this object: Clear, and with it a Load of another name, ends the font, so
    // callers should not keep the pointer.
    return m_font ? &*m_font : nullptr;
}

void CLanguageManager::BuildDefaultTexts(CXML* xml)
{
    if (xml) {
        WriteDefaultTexts(*xml);
        return;
    }
    for (const BuiltInText& entry : BuiltInLanguageTexts())
        m_texts[entry.id] = QString::fromUtf8(entry.text);
}

void CLanguageManager::WriteDefaultTexts(CXML& xml)
{
    for (const BuiltInText& entry : BuiltInLanguageTexts())
        AddDefaultText(xml, entry.id, QString::fromUtf8(entry.text));
}

void CLanguageManager::AddDefaultText(CXML& xml, LanguageTextId id, const QString& text)
{
    if (!xml.CreateChild(QStringLiteral("Str"), true))
        return;
    xml.SetAttribute(QStringLiteral("Id"), QString::number(id));
    xml.SetAttribute(QStringLiteral("Eng"), text);
    xml.SetAttribute(QStringLiteral("Foreign"), QString());
    // Leaves the new "Str" again, so the next one becomes its sibling and not its child.
    xml.GoToParent();
}

void CLanguageManager::WriteHeader(CXML& xml, const QString& name, const QString& note)
{
    xml.AddTextChild(QStringLiteral("Name"), name);
    xml.AddTextChild(QStringLiteral("Note"), note);
}

void CLanguageManager::WriteFont(CXML& xml, const QString& face, int size)
{
    if (!xml.CreateChild(QStringLiteral("Font"), true))
        return;
    xml.SetAttribute(QStringLiteral("Name"), face);
    xml.SetAttribute(QStringLiteral("Size"), QString::number(size));
    xml.GoToParent();
}

bool CLanguageManager::WriteDefaultFile(const QString& path)
{
    CXML xml;
    if (!xml.CreateNew(QStringLiteral("Language")))
        return false;
    WriteHeader(xml, QStringLiteral("Default"), QString());
    WriteFont(xml, kDefaultFace, 8);
    WriteDefaultTexts(xml);
    return xml.Save(path);
}

bool CLanguageManager::StartUp(const QString& languageFileName)
{
    // The result is not checked, since the template is written whether or not the language file
    // was found. Loading comes first, so a setting that names "def.xml" reads the existing file
    // before it is replaced.
    Load(languageFileName);
    if (!QDir().mkpath(kFolder)) {
        theLog.WriteError(QStringLiteral("cannot create the folder ") + kFolder);
        return false;
    }
    return WriteDefaultFile(kFolder + QStringLiteral("/def.xml"));
}
