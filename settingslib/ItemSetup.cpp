/*
 * Builds the item filter dialog and keeps its tree, text box and colour button in step with the
 * order database. The first showing runs InitDialog, which loads the tree; after that, selecting
 * an entry copies its name and its category's colours into the edit controls, and the button
 * handlers read those controls back. Additions go into the tree first and then to the database,
 * while an update goes to the database first and reaches the tree only if it was stored. The
 * database pointer may be null, in which case the tree still works but nothing is stored.
 */
#include "settingslib/ItemSetup.h"

#include "common/LanguageManager.h"
#include "common/Prompts.h"
#include "common/VX256Attr.h"
#include "orderdb/BackupDB.h"
#include "platform/GuardedCall.h"
#include "settingslib/BtnAttributeFunctions.h"
#include "settingslib/CheckedTreeCtrl.h"
#include "widgets/ButtonST.h"
#include "widgets/DialogTranslator.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The id serves twice: as the object name, by which the button can be found, and as the text id
// under which the translator replaces the built-in text.
QPushButton* addButton(QWidget* parent, int id, const char* text)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::number(id));
    CDialogTranslator::SetTextId(button, id);
    return button;
}

} // namespace

CItemSetup::CItemSetup(QWidget* parent)
    : QDialog(parent)
{
    BuildControls();
}

void CItemSetup::BuildControls()
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Item Setup"));
    CDialogTranslator::SetTextId(this, kDialogId);

    m_tree = new CCheckedTreeCtrl(this);
    m_tree->setObjectName(QString::number(kTreeId));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QString::number(kTextId));
    m_colour = new CButtonST(this);
    m_colour->setObjectName(QString::number(kAttributeId));
    m_colour->setText(QStringLiteral("Change Attribute"));
    CDialogTranslator::SetTextId(m_colour, kAttributeId);

    auto* frame = new QGroupBox(this);
    auto* frameLayout = new QHBoxLayout(frame);
    auto* textCaption = new QLabel(QStringLiteral("Text:"), frame);
    textCaption->setBuddy(m_text);
    frameLayout->addWidget(textCaption);
    frameLayout->addWidget(m_text, 1);
    auto* colourCaption = new QLabel(QStringLiteral("Color:"), frame);
    colourCaption->setBuddy(m_colour);
    frameLayout->addWidget(colourCaption);
    frameLayout->addWidget(m_colour);

    auto* buttons = new QHBoxLayout;
    // Each row ties a button id and its built-in text to a member function, so that one loop can
    // create and connect the buttons in display order.
    const struct {
        int id;
        const char* text;
        void (CItemSetup::*handler)();
    } actions[] = {
        {kAddCategoryId, "Add Text as a New Category", &CItemSetup::OnAddCategory},
        {kAddItemId, "Add Text as a New Item", &CItemSetup::OnAddItem},
        {kUpdateId, "Update selected text", &CItemSetup::OnUpdateText},
        {kDeleteId, "Delete Selection", nullptr},
        {kImportId, "Import file", &CItemSetup::OnImportFile},
        {kExportId, "Export to file", &CItemSetup::OnExportFile},
    };
    for (const auto& action : actions) {
        QPushButton* button = addButton(this, action.id, action.text);
        buttons->addWidget(button);
        if (action.handler) {
            // The handler is copied into the lambda because the table is local to this function
            // and is gone by the time a button is clicked. The call goes through GuardedCall like
            // the other slots of this dialog.
            connect(button, &QPushButton::clicked, this,
                    [this, handler = action.handler] { GuardedCall("item setup button", [&] { (this->*handler)(); }); });
        }
    }
    connect(m_colour, &QPushButton::clicked, this,
            [this] { GuardedCall("item setup attribute", [&] { OnChangeAttribute(); }); });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this,
            [this] { GuardedCall("item setup selection", [&] { OnSelChanged(); }); });

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    // Closing has nothing to save: the handlers have already written their changes to the
    // database.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->addWidget(ok, 0, Qt::AlignRight);
    resize(570, 540);
}

// The controls are filled before the base class handles the event, so the dialog appears with its
// tree loaded.
void CItemSetup::showEvent(QShowEvent* event)
{
    InitDialog();
    QDialog::showEvent(event);
}

void CItemSetup::InitDialog()
{
    // The flag is set before the work starts, so a second showing neither reloads the tree nor
    // resets the colours. Call LoadTree directly to refresh the entries.
    if (std::exchange(m_initialised, true))
        return;
    m_tree->AddDialogStyles();
    // Gives the colour button valid colours before any selection; OnAddCategory and OnUpdateText
    // read the colours from there.
    SetCurrentColors(palette().button().color(), palette().windowText().color());
    LoadTree();
    CDialogTranslator().TranslateDialog(this);
}

// Rebuilds the tree from the database. Without a database the name list stays empty, so the loop,
// which uses the pointer unchecked, does not run.
void CItemSetup::LoadTree()
{
    QStringList names;
    QList<int> background, text;
    if (m_database)
        m_database->GetCategoryList(names, &background, &text, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Clearing deletes the entries, so a QTreeWidgetItem pointer kept from before this call is no
    // longer valid.
    m_tree->clear();
    for (int i = 0; i < names.size(); ++i) {
        auto* category = new QTreeWidgetItem(m_tree, {names.at(i)});
        // The pair 0 and 0 stands for a category without colours of its own. Indices 0 and 7 still
        // count as own colours, because one of them is not 0.
        ColourEntry(category, background.at(i), text.at(i), background.at(i) != 0 || text.at(i) != 0);
        QStringList items;
        m_database->GetCategoryItems(names.at(i), -1, items);
        for (const QString& item : items)
            new QTreeWidgetItem(category, {item});
    }
}

// Loads the edit controls from the current entry, ready for OnUpdateText or for adding something
// similar.
void CItemSetup::OnSelChanged()
{
    const QTreeWidgetItem* selected = m_tree->currentItem();
    if (!selected)
        return;
    m_text->setText(selected->text(0));
    // Colours belong to categories, so an item shows those of its parent.
    const QTreeWidgetItem* category = selected->parent() ? selected->parent() : selected;
    QColor background = m_tree->GetItemBkColor(category);
    QColor text = m_tree->GetItemTextColor(category);
    // The dialog's own colours step in only when both are missing. If just one is invalid,
    // SetCurrentColors leaves that half of the button as it was.
    if (!background.isValid() && !text.isValid()) {
        background = palette().button().color();
        text = palette().windowText().color();
    }
    SetCurrentColors(background, text);
}

void CItemSetup::OnChangeAttribute()
{
    // Only a top-level entry goes on to the colour picker; an item has no colours to change.
    const QTreeWidgetItem* selected = m_tree->currentItem();
    if (!selected || selected->parent())
        return;
    // The button takes the pick; "Update selected text" gives it to the category.
    const AttrWord attr =
        CVX256Attr::MakeAttr(m_colour->GetColor(CButtonST::ForeAll), m_colour->GetColor(CButtonST::BackAll));
    CBtnAttributeFunctions::PickButtonAttr(*m_colour, attr);
}

void CItemSetup::OnAddCategory()
{
    const QString name = m_text->text().trimmed();
    if (name.isEmpty())
        return;
    int background = 0;
    int text = 0;
    // For colours outside the palette both indices come back as 0. AddCategory stores and paints
    // that pair, so the entry is then reset to the tree's own colours, which is also how LoadTree
    // shows a stored 0 and 0.
    const bool inPalette = CurrentIndices(background, text);
    if (QTreeWidgetItem* entry = AddCategory(name, background, text); entry && !inPalette)
        m_tree->SetItemColor(entry, QColor(), QColor());
    m_text->clear();
}

void CItemSetup::OnAddItem()
{
    QTreeWidgetItem* selected = m_tree->currentItem();
    if (!selected)
        return;
    // The tree has two levels: with an item selected, the new one becomes its sibling under the
    // same category.
    AddItem(m_text->text().trimmed(), selected->parent() ? selected->parent() : selected, 0, 1);
    m_text->clear();
}

// Renames the current entry and, for a category, also stores the button's colours. It does nothing
// without a selection, a name or a database.
void CItemSetup::OnUpdateText()
{
    QTreeWidgetItem* selected = m_tree->currentItem();
    const QString name = m_text->text().trimmed();
    if (!selected || name.isEmpty() || !m_database)
        return;
    const QString old = selected->text(0);
    int background = 0;
    int text = 0;
    const bool inPalette = CurrentIndices(background, text);
    // The parent decides which record is meant: an item is renamed within its category, a category
    // is found by its old name. The old text must therefore be read before the entry changes.
    const bool stored = selected->parent()
        ? m_database->RenameFilterItem(selected->parent()->text(0), old, name)
        : m_database->UpdateCategory(old, name, background, text);
    // On refusal the tree keeps the old name and colours, so it still matches the database.
    if (!stored) {
        RefuseName(name);
        return;
    }
    selected->setText(0, name);
    ColourEntry(selected, background, text, inPalette);
}

// The comparison is exact and case-sensitive, so "Drinks" and "drinks" are two categories.
QTreeWidgetItem* CItemSetup::FindCategory(const QString& name) const
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        if (m_tree->topLevelItem(i)->text(0) == name)
            return m_tree->topLevelItem(i);
    }
    return nullptr;
}

// A null entry ends the loop before its first pass and gives null, as if the name were not found.
QTreeWidgetItem* CItemSetup::FindChild(const QTreeWidgetItem* entry, const QString& name)
{
    for (int i = 0; entry && i < entry->childCount(); ++i) {
        if (entry->child(i)->text(0) == name)
            return entry->child(i);
    }
    return nullptr;
}

// The tree decides what counts as a duplicate. For a known name neither the tree nor the database
// is touched, so the existing category keeps its colours.
QTreeWidgetItem* CItemSetup::AddCategory(const QString& name, int background, int text)
{
    if (FindCategory(name))
        return nullptr;
    auto* entry = new QTreeWidgetItem(m_tree, {name});
    ColourEntry(entry, background, text, true);
    if (m_database)
        m_database->AddCategory(name, background, text);
    return entry;
}

void CItemSetup::AddItem(const QString& name, QTreeWidgetItem* category, int prepTime, int factor)
{
    if (!category || FindChild(category, name))
        return;
    // The constructor appends the entry to the category, which then owns it; the pointer need not
    // be kept.
    new QTreeWidgetItem(category, {name});
    m_tree->viewport()->update();
    // An item the tree lacked but the table had keeps its values.
    if (m_database && m_database->AddFilterItem(name, category->text(0))) {
        m_database->SetItemPrepTime(category->text(0), name, float(prepTime));
        // The factor arrives in hundredths and is stored as a fraction: 125 becomes 1.25.
        m_database->SetItemFactor(category->text(0), name, float(factor / 100.0));
    }
}

void CItemSetup::AddItemToCategory(const QString& name, const QString& category, int prepTime, int factor)
{
    AddItem(name, FindCategory(category), prepTime, factor);
}

// An invalid colour leaves that half of the button unchanged, so one colour can be set without the
// other.
void CItemSetup::SetCurrentColors(const QColor& background, const QColor& text)
{
    if (background.isValid())
        m_colour->SetColor(CButtonST::BackAll, background);
    if (text.isValid())
        m_colour->SetColor(CButtonST::ForeAll, text);
}

bool CItemSetup::CurrentIndices(int& background, int& text) const
{
    // A negative index means that the palette lacks the colour. One miss discards both: 4 and -1
    // come back as 0 and 0 with false.
    background = CVX256Attr::RGBToIndex(m_colour->GetColor(CButtonST::BackAll));
    text = CVX256Attr::RGBToIndex(m_colour->GetColor(CButtonST::ForeAll));
    if (background >= 0 && text >= 0)
        return true;
    background = 0;
    text = 0;
    return false;
}

// With own false the indices are ignored and invalid colours are set, which OnSelChanged later
// recognises as no colours of its own.
void CItemSetup::ColourEntry(QTreeWidgetItem* entry, int background, int text, bool own)
{
    if (own)
        m_tree->SetItemColor(entry, CVX256Attr::IndexToRGB(background), CVX256Attr::IndexToRGB(text));
    else
        m_tree->SetItemColor(entry, QColor(), QColor());
}

void CItemSetup::RefuseName(const QString& name)
{
    IPrompts::current().Tell(QStringLiteral("The name \"%1\" is already in use.").arg(name),
                             CLanguageManager::GetInstance().FormatOrBuiltIn(kDialogId, {}),
                             IPrompts::Icon::Warning);
}

// Gives the name of the category an entry belongs to, which for a top-level entry is its own text.
// A null entry gives an empty string.
QString CItemSetup::CategoryOf(const QTreeWidgetItem* entry) const
{
    if (!entry)
        return QString();
    return entry->parent() ? entry->parent()->text(0) : entry->text(0);
}
