/*
 * Shows one order icon's note and picture file for editing, with a preview and the picture's size
 * beside them. The values wait in m_note and m_file until the first show, when ShowMembers copies
 * them into the controls. Browsing for a file updates those members and runs the same copy again,
 * so the preview and size follow the picked file. OK reads the two edits back into the members,
 * where the caller fetches them.
 */
#include "settingslib/DlgOrderIconEdit.h"

#include "common/FilePicker.h"
#include "common/Prompts.h"
#include "platform/GuardedCall.h"
#include "screen/PictureConverter.h"
#include "settingslib/NamedControl.h"
#include "settingslib/PicLabel.h"
#include "widgets/DialogParts.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace {

constexpr int kPreviewId = 8119;
constexpr int kFileId = 8120;
constexpr int kNoteId = 8121;
constexpr int kIndexId = 8122;
constexpr int kSizeId = 8123;
constexpr int kBrowseId = 8084;
constexpr int kPreviewSide = 120;

}

CDlgOrderIconEdit::CDlgOrderIconEdit(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Order ICON edit"));
    auto* grid = new QGridLayout(this);
    m_indexLabel = NamedControl(new QLabel, kIndexId);
    m_noteEdit = NamedControl(new QLineEdit, kNoteId);
    m_fileEdit = NamedControl(new QLineEdit, kFileId);
    m_sizeLabel = NamedControl(new QLabel, kSizeId);
    m_preview = NamedControl(new CPicLabel, kPreviewId);
    m_preview->setFixedSize(kPreviewSide, kPreviewSide);
    grid->addWidget(new QLabel(QStringLiteral("ID:")), 0, 0);
    grid->addWidget(m_indexLabel, 0, 1);
    const auto caption = [](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text);
        label->setBuddy(buddy);
        return label;
    };
    grid->addWidget(caption(QStringLiteral("Note:"), m_noteEdit), 1, 0);
    grid->addWidget(m_noteEdit, 1, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("File:"), m_fileEdit), 2, 0);
    grid->addWidget(m_fileEdit, 2, 1);
    QPushButton* browse = DialogParts::AddButton(this, kBrowseId, QStringLiteral("..."), {});
    // Push buttons in a dialog are auto-default unless told otherwise, so Enter in an edit could
    // open the file picker instead of pressing OK.
    browse->setAutoDefault(false);
    grid->addWidget(browse, 2, 2);
    grid->addWidget(m_preview, 3, 1);
    // Empty while no picture loads.
    grid->addWidget(new QLabel(QStringLiteral("Size:")), 4, 0);
    grid->addWidget(m_sizeLabel, 4, 1);
    DialogParts::AddOkCancel(this, {}, {});
    auto* buttons = new QHBoxLayout;
    // The two buttons are looked up by object name, so AddOkCancel has to run before this loop.
    for (const char* id : {"1", "2"})
        buttons->addWidget(findChild<QPushButton*>(id));
    grid->addLayout(buttons, 5, 0, 1, 3);
    connect(browse, &QPushButton::clicked, this, [this] { GuardedCall("icon file", [&] { OnChooseFile(); }); });
}

void CDlgOrderIconEdit::SetIndex(const QString& index)
{
    m_indexLabel->setText(index);
}

void CDlgOrderIconEdit::showEvent(QShowEvent* event)
{
    InitDialog();
    QDialog::showEvent(event);
}

void CDlgOrderIconEdit::InitDialog()
{
    // A show event comes with each showing, but the members are copied only once; a second copy
    // would overwrite what the user has typed since.
    if (std::exchange(m_initialised, true))
        return;
    ShowMembers();
}

void CDlgOrderIconEdit::ShowMembers()
{
    m_noteEdit->setText(m_note);
    m_fileEdit->setText(m_file);
    m_preview->SetPicture(m_file);
    m_sizeLabel->setText(m_preview->GetSizeText());
}

// The settings file and the other working files are found from the current
// folder, which a file dialog may move.
void CDlgOrderIconEdit::OnChooseFile()
{
    const QString folder = QDir::currentPath();
    IFilePicker::FileRequest request;
    request.filter = QStringLiteral("Text Files (*.bmp);;Jpg Files (*.jpg);;All Files (*.*)");
    request.defaultSuffix = QStringLiteral("bmp");
    const std::optional<QString> chosen = IFilePicker::current().PickFile(request);
    // Put back before the test for Cancel, so the folder is restored whichever way the picker
    // ends.
    QDir::setCurrent(folder);
    if (!chosen)
        return;
    // ShowMembers rewrites both edits from the members, so a note typed but not yet stored would
    // be lost without this line.
    m_note = m_noteEdit->text();
    m_file = QDir(folder).absoluteFilePath(*chosen);
    ShowMembers();
    // The warning only informs: the picked file stays in the dialog and OK still accepts it.
    if (!C24BitConverter::Is24BitPicture(m_file))
        IPrompts::current().Ask(
            QStringLiteral("This image can not be shown in VX4200 or VX7100.\nPlease select a 24bits colors image."),
            QStringLiteral("Warning"), IPrompts::Buttons::Ok, IPrompts::Icon::Warning);
}

void CDlgOrderIconEdit::accept()
{
    m_note = m_noteEdit->text();
    m_file = m_fileEdit->text();
    QDialog::accept();
}
