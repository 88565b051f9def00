#pragma once

#include "common/LanguageManager.h"

class QComboBox;
class QWidget;

// Puts the language table onto widgets. A widget takes part in translation
// when it carries its text id in the dynamic property "textId"
// (SetTextId); labels, buttons and group boxes then get the table's text,
// and they and the list, combo and edit controls get the table's font.
class CDialogTranslator {
public:
    static constexpr const char* kTextIdProperty = "textId";

    explicit CDialogTranslator(const CLanguageManager& table = CLanguageManager::GetInstance());

    static void SetTextId(QWidget* widget, LanguageTextId id);

    // Sets the table's font, when it has one, on the window and its direct
    // children.
    void ApplyFont(QWidget* window) const;
    // Translates the dialog's controls; always true.
    bool TranslateDialog(QWidget* dialog) const;

    // Refills a drop list with the texts of count consecutive ids from
    // first; a missing text gives an empty entry. False, changing nothing,
    // without a list or for a count below 1.
    bool FillComboBox(QComboBox* list, LanguageTextId first, int count) const;

    static bool IsTextControl(const QWidget* widget);
    static bool IsFontControl(const QWidget* widget);

private:
    void TranslateControl(QWidget* control) const;

    const CLanguageManager& m_table;
};
