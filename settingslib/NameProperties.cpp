/*
 * Asks for a name and, for a category, its colours. Run stores what to edit and then shows the
 * dialog, which makes InitDialog fill the fields; the colours live in the attribute button, where
 * GetBackground and GetForeground read them. A blank name is refused twice, by the disabled OK
 * button and by accept.
 */
#include "settingslib/NameProperties.h"

#include "orderdb/BackupDB.h"
#include "platform/GuardedCall.h"
#include "settingslib/BtnAttributeFunctions.h"
#include "widgets/ButtonST.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CNameProperties::CNameProperties(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Name Properties"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QString::number(kNameEditId));
    m_attribute = new CButtonST(this);
    m_attribute->setObjectName(QString::number(kAttributeId));
    m_attribute->setText(QStringLiteral("Attribute"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("1"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));

    auto* layout = new QGridLayout(this);
    auto* nameCaption = new QLabel(QStringLiteral("Name:"), this);
    nameCaption->setBuddy(m_edit);
    layout->addWidget(nameCaption, 0, 0);
    layout->addWidget(m_edit, 0, 1, 1, 2);
    // A category's colours; items and summary names have none.
    m_attributeCaption = new QLabel(QStringLiteral("Color:"), this);
    m_attributeCaption->setBuddy(m_attribute);
    layout->addWidget(m_attributeCaption, 1, 0);
    layout->addWidget(m_attribute, 1, 1);
    layout->addWidget(m_ok, 2, 1);
    layout->addWidget(cancel, 2, 2);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Setting the text from code emits this signal too, so InitDialog need not update the OK
    // button itself.
    connect(m_edit, &QLineEdit::textChanged, this, &CNameProperties::UpdateOk);
    connect(m_attribute, &QPushButton::clicked, this, [this] {
        GuardedCall("name properties attribute", [&] { CBtnAttributeFunctions::PickButtonAttr(*m_attribute, 0); });
    });
    // No text change has happened yet, so this call disables OK for the empty field.
    UpdateOk();
}

int CNameProperties::Run(const QString& name, NameKind kind, CBackupDB* database)
{
    // These must be set before exec, because showing the dialog runs InitDialog, which reads them.
    m_initialName = name;
    m_kind = kind;
    m_database = database;
    return exec();
}

int CNameProperties::GetBackground() const
{
    return CBtnAttributeFunctions::GetButtonBackIndex(*m_attribute);
}

int CNameProperties::GetForeground() const
{
    return CBtnAttributeFunctions::GetButtonForeIndex(*m_attribute);
}

void CNameProperties::showEvent(QShowEvent* event)
{
    InitDialog();
    QDialog::showEvent(event);
}

void CNameProperties::InitDialog()
{
    // The fields are filled at the first show; a later one keeps what they hold.
    if (std::exchange(m_initialised, true))
        return;
    switch (m_kind) {
    case NameKind::Category: {
        m_name = m_initialName;
        int background = 0;
        int foreground = 0;
        // A category without a row leaves the field empty.
        if (m_database && !m_database->GetCategoryColors(m_initialName, background, foreground))
            return;
        CBtnAttributeFunctions::SetButtonColors(*m_attribute, background, foreground);
        m_edit->setText(m_name);
        break;
    }
    case NameKind::Item:
    case NameKind::SumName:
        m_name = m_initialName;
        m_attribute->hide();
        m_attributeCaption->hide();
        m_edit->setText(m_name);
        break;
    case NameKind::None:
        break;
    }
}

void CNameProperties::accept()
{
    // Stays open on a blank name.
    if (m_edit->text().trimmed().isEmpty())
        return;
    // Trimming serves the test alone: " Soup " is kept with its spaces.
    m_name = m_edit->text();
    QDialog::accept();
}

void CNameProperties::UpdateOk()
{
    m_ok->setEnabled(!m_edit->text().trimmed().isEmpty());
}
