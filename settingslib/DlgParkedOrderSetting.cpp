/*
 * Shows the station's park confirmation, list colour and order icons, and writes them back on
 * save. The constructor makes one tree row per icon; LoadFromSetting fills in the note and file
 * texts and SaveToSetting writes the same texts out, so the tree itself holds the unsaved icon
 * data. Selecting a row drives the preview, while Edit and Remove change the selected row and then
 * refresh the preview themselves. Their changes reach the setting object when SaveToSetting runs.
 */
#include "settingslib/DlgParkedOrderSetting.h"

#include "common/TextHelpers.h"
#include "common/VXSetting.h"
#include "platform/GuardedCall.h"
#include "settingslib/BtnAttributeFunctions.h"
#include "settingslib/DlgOrderIconEdit.h"
#include "settingslib/NamedControl.h"
#include "settingslib/PicLabel.h"
#include "widgets/ButtonST.h"
#include "widgets/DialogTranslator.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

enum ControlId {
    kEditId = 8084,
    kConfirmId = 8115,
    kListId = 8117,
    kRemoveId = 8118,
    kPreviewId = 8119,
    kSizeId = 8123,
    kAttributeId = 11321,
};
// The order has to match the header labels and the three texts given to each new row in the
// constructor.
enum Column { kIdColumn, kNoteColumn, kFileColumn };

constexpr int kConfirmOption = kOptionPOCP;
constexpr int kListColourOption = kOptionPOWA;
constexpr int kDefaultListColour = 0x00D2;
// Icon i keeps its note at 25 + i and its file at 57 + i, so icon 3 uses 28 and 60. The last note,
// 25 + 31 = 56, sits right below the first file, so a larger kIconCount would make notes and files
// overlap.
constexpr int kFirstIconNote = 25;
constexpr int kFirstIconFile = 57;
constexpr int kPreviewSide = 120;

QPushButton* button(int id, const QString& text)
{
    auto* b = TranslatedControl(new QPushButton(text), id);
    // Inside a QDialog an auto-default button can be pressed by Enter, which could open the editor
    // or clear an icon unasked.
    b->setAutoDefault(false);
    return b;
}

// Rows are found by their ID text, not their position.
QTreeWidgetItem* rowOf(QTreeWidget* list, int index)
{
    // Text that is no number falls back to -1, which matches no icon number from 0 to 31.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (TextToInt(list->topLevelItem(i)->text(kIdColumn), -1) == index)
            return list->topLevelItem(i);
    return nullptr;
}

}

CDlgParkedOrderSetting::CDlgParkedOrderSetting(QWidget* parent)
    : CUserSettingDlg(kDialogId, parent)
{
    auto* grid = new QGridLayout(this);
    m_confirm = TranslatedControl(new QCheckBox(QStringLiteral("Confirm Parking Orders")), kConfirmId);
    m_attribute = NamedControl(new CButtonST, kAttributeId);
    m_attribute->setText(QStringLiteral("Attribute"));
    m_attribute->setIcon(QIcon(QStringLiteral(":/zentabo/icon8022.png")));
    m_attribute->setIconSize(QSize(16, 16));
    m_attribute->setAutoDefault(false);
    m_list = NamedControl(new QTreeWidget, kListId);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Note"), QStringLiteral("File")});
    for (const auto& [column, width] : {std::pair{kIdColumn, 40}, {kNoteColumn, 80}, {kFileColumn, 180}})
        m_list->setColumnWidth(column, width);
    // The rows get the fixed IDs 0 to 31 here; the handlers below change their note and file texts
    // but add or remove no row.
    for (int i = 0; i < kIconCount; ++i)
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::number(i), QString(), QString()}));
    m_preview = NamedControl(new CPicLabel, kPreviewId);
    m_preview->setFixedSize(kPreviewSide, kPreviewSide);
    m_size = NamedControl(new QLabel(QStringLiteral("Size:")), kSizeId);
    QPushButton* edit = button(kEditId, QStringLiteral("Edit"));
    QPushButton* remove = button(kRemoveId, QStringLiteral("Remove"));

    grid->addWidget(m_confirm, 0, 0, 1, 2);
    auto* attributeCaption = new QLabel(QStringLiteral("List window attribute:"));
    attributeCaption->setBuddy(m_attribute);
    grid->addWidget(attributeCaption, 1, 0);
    grid->addWidget(m_attribute, 1, 1);
    // The list spans four grid rows so that preview, size, Edit and Remove can stack beside it in
    // column 2.
    grid->addWidget(m_list, 2, 0, 4, 2);
    grid->addWidget(m_preview, 2, 2);
    grid->addWidget(m_size, 3, 2);
    grid->addWidget(edit, 4, 2);
    grid->addWidget(remove, 5, 2);

    // Wraps a handler into a slot without arguments, so signals with different arguments can use
    // it, and runs it inside GuardedCall. The name and the handler are captured by value because
    // the slot outlives the constructor.
    auto guarded = [this](const char* where, void (CDlgParkedOrderSetting::*handler)()) {
        return [this, where, handler] { GuardedCall(where, [&] { (this->*handler)(); }); };
    };
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, guarded("icon row", &CDlgParkedOrderSetting::OnRowSelected));
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, guarded("icon edit", &CDlgParkedOrderSetting::OnEdit));
    connect(edit, &QPushButton::clicked, this, guarded("icon edit", &CDlgParkedOrderSetting::OnEdit));
    connect(remove, &QPushButton::clicked, this, guarded("icon remove", &CDlgParkedOrderSetting::OnRemove));
    connect(m_attribute, &QPushButton::clicked, this, [this] {
        GuardedCall("parked list colours", [&] { CBtnAttributeFunctions::PickButtonAttr(*m_attribute, 0); });
    });
}

void CDlgParkedOrderSetting::LoadFromSetting(CVXSetting& setting, SettingUserIndex)
{
    CBtnAttributeFunctions::SetButtonAttr(*m_attribute,
                                          setting.GetStationOptionInt(kListColourOption, kDefaultListColour));
    // Where nothing is stored, confirmation counts as switched on.
    m_confirm->setChecked(setting.GetStationOptionBool(kConfirmOption, true));
    for (int i = 0; i < kIconCount; ++i) {
        if (QTreeWidgetItem* row = rowOf(m_list, i)) {
            row->setText(kNoteColumn, setting.GetIconOptionText(kFirstIconNote + i, QString()));
            row->setText(kFileColumn, setting.GetIconOptionText(kFirstIconFile + i, QString()));
        }
    }
}

void CDlgParkedOrderSetting::SaveToSetting(CVXSetting& setting)
{
    setting.SetStationOptionBool(kConfirmOption, m_confirm->isChecked());
    setting.SetStationOptionInt(kListColourOption, CBtnAttributeFunctions::GetButtonAttr(*m_attribute));
    for (int i = 0; i < kIconCount; ++i) {
        if (QTreeWidgetItem* row = rowOf(m_list, i)) {
            setting.SetIconOptionText(kFirstIconNote + i, row->text(kNoteColumn));
            setting.SetIconOptionText(kFirstIconFile + i, row->text(kFileColumn));
        }
    }
}

QTreeWidgetItem* CDlgParkedOrderSetting::SelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void CDlgParkedOrderSetting::ShowPreview(const QString& file)
{
    // The size text comes from the preview label, so the picture has to be set first.
    m_preview->SetPicture(file);
    m_size->setText(m_preview->GetSizeText());
}

void CDlgParkedOrderSetting::OnRowSelected()
{
    if (QTreeWidgetItem* row = SelectedRow())
        ShowPreview(row->text(kFileColumn));
}

void CDlgParkedOrderSetting::OnRemove()
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row)
        return;
    // The row itself stays, because load and save look for each ID; the empty texts replace the
    // stored ones at the next save.
    row->setText(kNoteColumn, QString());
    row->setText(kFileColumn, QString());
    ShowPreview(QString());
}

void CDlgParkedOrderSetting::OnEdit()
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row)
        return;
    // The ID is copied before the dialog runs its own event loop, since the row pointer may be
    // stale once exec returns.
    const QString id = row->text(kIdColumn);
    CDlgOrderIconEdit dialog(this);
    dialog.SetIndex(id);
    dialog.SetNote(row->text(kNoteColumn));
    dialog.SetFile(row->text(kFileColumn));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The list may have changed under the dialog; the row is found again.
    if (QTreeWidgetItem* edited = rowOf(m_list, TextToInt(id, -1))) {
        edited->setText(kNoteColumn, dialog.GetNote());
        edited->setText(kFileColumn, dialog.GetFile());
    }
    // New row texts do not emit itemSelectionChanged, so the preview has to be refreshed here.
    ShowPreview(dialog.GetFile());
}
