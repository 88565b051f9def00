/*
 * Shows two share folders in read-only edits, each with a button that opens the folder picker. The
 * edits hold the working values: OnInitPage fills them from the settings, BrowseShareFolder
 * replaces one of them, and OnOK writes both back together.
 */
#include "app/system/PropSysTnode.h"

#include "common/FilePicker.h"
#include "common/SysSetting.h"
#include "platform/GuardedCall.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

namespace {

// Read-only, so the text can come only from the settings or the picker; the page has no typed
// input to validate.
QLineEdit* readOnlyEdit(int id)
{
    auto* edit = CSysPropPage::Named(new QLineEdit, id);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

CPropSysTnode::CPropSysTnode(QWidget* parent)
    : CSysPropPage(kCaptionTextId, parent)
    , m_buildCards(readOnlyEdit(1108))
    , m_training(readOnlyEdit(1109))
{
    auto* layout = new QGridLayout(this);
    auto label = [](int id, const QString& text) {
        auto* label = Named(new QLabel(text), id);
        label->setWordWrap(true);
        return label;
    };
    layout->addWidget(label(31101, QStringLiteral("The share folder name for Kitchen_tNode Build card and training video:")),
                      0, 0, 1, 2);
    int row = 1;
    // Each pass takes two grid rows, the caption above and the edit with its button below. The
    // first pair fills rows 1 and 2, the second rows 3 and 4; the closing label then lands in row
    // 5 and the stretch in row 6.
    for (auto [edit, textId, buttonId] : {std::tuple{m_buildCards, 31103, 1379}, std::tuple{m_training, 31104, 1380}}) {
        QLabel* caption = label(textId, QString());
        caption->setBuddy(edit);
        layout->addWidget(caption, row++, 0, 1, 2);
        auto* button = Named(new QPushButton(QStringLiteral("...")), buttonId);
        // The row is not advanced until the button is added, which keeps both on one line.
        layout->addWidget(edit, row, 0);
        layout->addWidget(button, row++, 1);
        // The edit's pointer is copied into the handler, so each button keeps its own field after
        // the loop has ended.
        connect(button, &QPushButton::clicked, this,
                [this, field = edit] { GuardedCall("system settings: share folder", [&] { BrowseShareFolder(field); }); });
    }
    layout->addWidget(label(31102, QString()), row++, 0, 1, 2);
    layout->setRowStretch(row, 1);
}

void CPropSysTnode::OnInitPage()
{
    // Without a settings object both edits stay empty.
    if (CSysSetting* setting = Setting()) {
        QString buildCards;
        QString training;
        setting->GetTnodeFolders(buildCards, training);
        m_buildCards->setText(buildCards);
        m_training->setText(training);
    }
}

void CPropSysTnode::BrowseShareFolder(QLineEdit* edit)
{
    // An older share name is no folder here; the picker then starts where it
    // likes.
    const QString start = edit->text().startsWith(u'/') ? edit->text() : QString();
    // No result leaves the current text alone, whereas a picked folder replaces it in the edit
    // only; the settings change in OnOK.
    const std::optional<QString> folder = IFilePicker::current().PickFolder(QString(), start);
    if (folder)
        edit->setText(*folder);
}

void CPropSysTnode::OnOK()
{
    if (CSysSetting* setting = Setting())
        setting->SetTnodeFolders(m_buildCards->text(), m_training->text());
}
