#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// A station keyboard as the settings see it: the keyboard type of a user
// (0 the PC keyboard, 1 to 6 a bump-bar model), the key-code maps of the six
// bump-bar models, and the key-assignment texts of the settings file ("048"
// is one key, "048049" a chord of two).
class CVX7Keyboard {
public:
    static constexpr int BumpBarKeyCount = 17;
    static constexpr int kBumpBarModelCount = 6;
    // The 17 PC key codes one bump-bar model sends, by key position.
    using BumpBarKeys = std::array<quint8, BumpBarKeyCount>;
    // Indexed by bump-bar type: Option-A to Option-E, then Option-G.
    using BumpBarTables = std::array<BumpBarKeys, kBumpBarModelCount>;

    // The codes a model sends when the settings file stores none; the same
    // for every model.
    static const BumpBarKeys& BuiltInBumpBarKeys();
    // Every model's codes as the settings file stores them.
    static BumpBarTables LoadBumpBarTables();
    // The two numberings of the bump-bar models: keyboard type 1 is
    // Option-G (bump-bar type 5), 2 to 6 are Option-A to -E (0 to 4). -1
    // for the PC keyboard and anything else.
    static int BumpBarTypeOfKeyboard(int keyboardType);
    static int KeyboardTypeOfBumpBar(int bumpBarType);

    void SetKeyboardType(int type) { m_type = type; }
    int GetKeyboardType() const { return m_type; }

    void SetBumpBarTables(const BumpBarTables& tables);
    bool HasBumpBarTables() const { return m_tablesLoaded; }
    const BumpBarTables& GetBumpBarTables() const { return m_tables; }

    // 101 for the PC keyboard, 17 for a bump bar, 0 for any other type.
    int GetKeyCount() const;
    // The key position of a code (its low byte) for the current type, or -1.
    int GetKeyIndex(int code) const;
    // Empty for a position outside the current type's keys.
    QString GetKeyName(int index) const;
    // The code key n sends under the current type; 0 outside its keys.
    int GetKeyCode(int index) const;
    // Empty for code 0 or a code the current type has no key for.
    QString GetKeyNameByCode(int code) const;

    // An empty text gives 0 and 0 and false; a text shorter than six
    // characters gives one code; characters after the sixth are ignored.
    static bool ParseKeyAssignment(const QString& text, int& first, int& second);
    // Always two parts: (48, 0) gives "048000".
    static QString FormatKeyAssignment(int first, int second);
    // The readable names of an assignment ("0+1"); empty for five characters
    // or fewer.
    QString GetAssignmentText(const QString& text) const;
    static QString JoinNames(const QString& first, const QString& second);
    // Leading blanks and a sign, then digits; 0 when no number comes first.
    static int TextToInt(const QString& text);

private:
    // The code map of a bump-bar keyboard type, or nullptr.
    const BumpBarKeys* MapOfType() const;

    int m_type = 0;
    BumpBarTables m_tables{};
    bool m_tablesLoaded = false;
};
