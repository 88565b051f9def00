/*
 * Lays out the box once in the constructor, with an empty version label, and fills that label
 * whenever the box is shown. GetVersionText is therefore empty until the first showing.
 */
#include "app/console/AboutDlg.h"

#include "app/console/VersionNote.h"
#include "platform/FileVersionInfo.h"
#include "platform/GuardedCall.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent, const QString& programFile)
    : QDialog(parent)
    , m_programFile(programFile)
{
    setWindowTitle(QStringLiteral("About Me"));
    auto* icon = new QLabel(this);
    // Without an application icon the style's computer icon is used, so the label is not left
    // blank.
    const QIcon programIcon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                                  : QApplication::windowIcon();
    icon->setPixmap(programIcon.pixmap(32, 32));
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("version"));
    auto* text = new QVBoxLayout;
    text->addWidget(new QLabel(QStringLiteral("Railview"), this));
    text->addWidget(m_version);
    text->addWidget(new QLabel(QStringLiteral("Kitchen display system"), this));
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

// Static and free of dialog state, so the text can be made from any version record without opening
// a box.
QString CAboutDlg::FormatVersion(const CFileVersionInfo& info)
{
    return QStringLiteral("Version: ") + info.FileVersionText();
}

void CAboutDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The base class handles the event first; the version is then read inside GuardedCall, as this
    // runs from an event handler.
    GuardedCall("About box: opening", [this] { InitDialog(); });
}

// Each opening reads the file again: the program file may have been replaced
// by an update since the last one.
void CAboutDlg::InitDialog()
{
    // An empty m_programFile selects the running program's own note, any other value the named
    // file.
    CFileVersionInfo info;
    if (m_programFile.isEmpty())
        info.CreateFromModule(ProgramVersionNote());
    else
        info.CreateFromFile(m_programFile);
    m_versionText = FormatVersion(info);
    m_version->setText(m_versionText);
}
