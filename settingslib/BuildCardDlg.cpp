/*
 * Edits the ordered card list of one item, with file names on offer from a controller link or a
 * local folder. Refresh fills the left list: a folder is read at once, while a controller is
 * connected first, then asked, and its reply arrives later as a link event. Copy and Add New
 * append to the right list, which is itself the working copy: it is read back from the widget when
 * OK stores it. The setters have to run before the dialog is first shown, because the opening step
 * runs once and reads them then.
 */
#include "settingslib/BuildCardDlg.h"

#include "common/LanguageManager.h"
#include "common/Log.h"
#include "common/Prompts.h"
#include "common/TextIds.h"
#include "orderdb/BackupDB.h"
#include "exchange/FilterXML.h"
#include "platform/CodePage.h"
#include "platform/GuardedCall.h"
#include "widgets/DialogParts.h"
#include "widgets/DialogTranslator.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

const int connectedText = 50001;
const int requireDirText = 50002;
const int titleText = 50003;
const int noFolderText = 50004;
// Bit of the reply's first byte: the controller has no list to give.
const int noListFlag = 0x20;
const char carriageReturn = '\r';

QString text(LanguageTextId id)
{
    return CLanguageManager::GetInstance().FormatOrBuiltIn(id, {});
}

// Gives a control its id and returns it with its own type, so creation and assignment fit one
// line. The rectangle is left empty because the grid layout sets the geometry.
template <typename Widget>
Widget* placed(Widget* control, int id)
{
    DialogParts::Place(control, id, {});
    return control;
}

} // namespace

CBuildCardDlg::CBuildCardDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(text(kDialogId));
    BuildControls();
}

// The link is a member and is destroyed only after this body has run. It forgets the dialog first,
// so that nothing it raises while going down reaches a half-destroyed owner.
CBuildCardDlg::~CBuildCardDlg()
{
    m_link.SetDialogOwner(nullptr);
}

void CBuildCardDlg::BuildControls()
{
    m_addressEdit = placed(new QLineEdit(this), kAddressId);
    m_portEdit = placed(new QLineEdit(this), kPortId);
    m_fileNameEdit = placed(new QLineEdit(this), kFileNameId);
    m_status = placed(new QLabel(QStringLiteral("Status:"), this), kStatusId);
    m_files = placed(new QListWidget(this), kFilesId);
    m_cards = placed(new QListWidget(this), kCardsId);
    auto button = [this](int id, const char* caption) {
        return DialogParts::AddButton(this, id, QString::fromUtf8(caption), {});
    };
    QPushButton* refresh = button(kRefreshId, "Refresh");
    QPushButton* copy = button(kCopyId, "=>");
    QPushButton* addNew = button(kAddNewId, "Add New");
    QPushButton* up = button(kUpId, "Up");
    QPushButton* down = button(kDownId, "Down");
    QPushButton* remove = button(kDeleteId, "Delete");
    QPushButton* ok = button(DialogParts::kOkId, "OK");
    ok->setDefault(true);

    auto* layout = new QGridLayout(this);
    const auto caption = [this](const char* text, int id, QWidget* buddy) {
        auto* label = placed(new QLabel(QString::fromLatin1(text), this), id);
        label->setBuddy(buddy);
        return label;
    };
    layout->addWidget(caption("IP:", kAddressLabelId, m_addressEdit), 0, 0);
    layout->addWidget(m_addressEdit, 0, 1);
    layout->addWidget(caption("Port:", kPortLabelId, m_portEdit), 0, 2);
    layout->addWidget(m_portEdit, 0, 3);
    layout->addWidget(m_status, 1, 0, 1, 4);
    layout->addWidget(placed(new QLabel(QStringLiteral("Station Files List"), this), 10203), 2, 0, 1, 2);
    layout->addWidget(refresh, 2, 2);
    layout->addWidget(caption("Files Name:", 10205, m_fileNameEdit), 2, 3, 1, 2);
    layout->addWidget(m_files, 3, 0, 5, 3);
    layout->addWidget(copy, 3, 3);
    layout->addWidget(m_cards, 3, 4, 5, 1);
    layout->addWidget(m_fileNameEdit, 8, 4);
    layout->addWidget(addNew, 4, 5);
    layout->addWidget(up, 5, 5);
    layout->addWidget(down, 6, 5);
    layout->addWidget(remove, 7, 5);
    layout->addWidget(ok, 9, 5);

    // Wraps a member handler as a slot that runs inside GuardedCall. The inner lambda takes no
    // arguments, so the same wrapper fits signals that carry a bool, an item or a row number.
    auto guarded = [this](const char* where, void (CBuildCardDlg::*handler)()) {
        return [this, where, handler] { GuardedCall(where, [&] { (this->*handler)(); }); };
    };
    connect(refresh, &QPushButton::clicked, this, guarded("build cards: refresh", &CBuildCardDlg::OnRefresh));
    connect(copy, &QPushButton::clicked, this, guarded("build cards: copy", &CBuildCardDlg::OnCopyFile));
    connect(m_files, &QListWidget::itemDoubleClicked, this,
            guarded("build cards: copy", &CBuildCardDlg::OnCopyFile));
    connect(addNew, &QPushButton::clicked, this, guarded("build cards: add", &CBuildCardDlg::OnAddNew));
    connect(m_cards, &QListWidget::currentRowChanged, this,
            guarded("build cards: select", &CBuildCardDlg::OnCardSelected));
    connect(up, &QPushButton::clicked, this, guarded("build cards: up", &CBuildCardDlg::OnUp));
    connect(down, &QPushButton::clicked, this, guarded("build cards: down", &CBuildCardDlg::OnDown));
    connect(remove, &QPushButton::clicked, this, guarded("build cards: delete", &CBuildCardDlg::OnDelete));
    // OK is connected without the wrapper because accept() is virtual: the call lands in this
    // class's override, which guards itself.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void CBuildCardDlg::showEvent(QShowEvent* event)
{
    GuardedCall("build cards: opening", [&] { InitDialog(); });
    QDialog::showEvent(event);
}

// Runs its body once, however often the dialog is hidden and shown again, so later shows keep the
// edited list. A device type other than 0, 1 or 2, such as the initial -1, loads nothing and gets
// only the translation.
void CBuildCardDlg::InitDialog()
{
    if (std::exchange(m_initialised, true))
        return;
    const bool share = m_deviceType == 1;
    if (UsesController() || share) {
        setWindowTitle((m_itemName + QLatin1Char(' ') + text(titleText)).trimmed());
        m_lastAddress.clear();
        m_lastPort = 0;
        if (UsesController()) {
            m_addressEdit->setText(m_address);
            m_portEdit->setText(QString::number(m_port));
            // The dialog must own the link before Refresh can connect, or the connect and data
            // events would not arrive here. A folder device never uses the link, so it gets no
            // owner.
            m_link.SetDialogOwner(this);
        } else {
            // The two captions are not kept in members, so all four controls are looked up by
            // object name, which is the id written as text.
            for (const int id : {kAddressId, kPortId, kAddressLabelId, kPortLabelId})
                findChild<QWidget*>(QString::number(id))->setEnabled(false);
        }
        LoadCards();
    }
    CDialogTranslator().TranslateDialog(this);
}

// Without an item name or a database there is nothing to look up. A count below 1, whether none
// stored or a failure, leaves the card list as it is.
void CBuildCardDlg::LoadCards()
{
    if (m_itemName.isEmpty() || !m_database)
        return;
    QStringList names;
    if (m_database->GetItemCards(m_category, m_itemName, names, m_deviceType) < 1)
        return;
    m_cards->clear();
    m_cards->addItems(names);
}

// For a controller the list is emptied first, so old names never stand beside a new address. If
// the link is still up to the same address and port, only the folder request is repeated;
// otherwise a new connection is started and the request follows in OnLinkConnected.
void CBuildCardDlg::OnRefresh()
{
    if (m_deviceType == 1) {
        ListShareFiles();
        return;
    }
    if (!UsesController())
        return;
    m_files->clear();
    const QString address = m_addressEdit->text().trimmed();
    const int port = m_portEdit->text().trimmed().toInt();
    if (address == m_lastAddress && port == m_lastPort && m_link.IsConnected()) {
        OnLinkConnected();
        return;
    }
    // A link that is up, on its way or failed is made fresh before the next
    // attempt, so a stale connect never answers for the new address.
    if (m_link.IsConnected() || m_link.IsConnecting() || m_link.HasConnectFailed())
        m_link.CloseLink();
    // Text that is not a number converts to 0 and is refused here too. The upper limit matters
    // because of the cast below: 70000 would wrap to port 4464. The last address and port are
    // recorded only after an attempt was made.
    if (port <= 0 || port > 0xFFFF) {
        theLog.Write(QStringLiteral("Build cards: port \"%1\" is not a port").arg(m_portEdit->text()));
        return;
    }
    m_link.Connect(address, quint16(port));
    m_lastAddress = address;
    m_lastPort = port;
}

// With no folder configured the files already listed stay and only the status changes. A folder
// that cannot be read gives no entries, so the list ends up empty while the status shows the path
// that was tried.
void CBuildCardDlg::ListShareFiles()
{
    if (m_buildCardFolder.isEmpty()) {
        SetStatus(text(noFolderText));
        return;
    }
    // The folder is taken as configured; nothing else is built from it.
    SetStatus(m_buildCardFolder);
    m_files->clear();
    const QDir folder(m_buildCardFolder);
    // Subfolders are listed along with files, sorted by name. Names with a leading dot are dropped
    // here because not every platform treats them as hidden.
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!name.isEmpty() && !name.startsWith(QLatin1Char('.')))
            m_files->addItem(name);
    }
}

void CBuildCardDlg::OnLinkConnect(CVX7Socket&)
{
    GuardedCall("build cards: link connected", [&] { OnLinkConnected(); });
}

// Reached from a fresh connection and from Refresh on a link already up. It only sends the
// request: the names come later through OnLinkData, and until then the status keeps the request
// text.
void CBuildCardDlg::OnLinkConnected()
{
    SetStatus(text(connectedText));
    m_link.Beep(1, 3);
    m_link.RequireDir();
    SetStatus(text(requireDirText));
}

// The first byte carries flags, not names. When the controller has no list to give, the file list
// stays empty and the status is left unchanged; clearing the status marks a list that arrived.
// Only the first length bytes of the buffer belong to the reply.
void CBuildCardDlg::OnLinkData(int first, const QByteArray& data, int length)
{
    GuardedCall("build cards: folder reply", [&] {
        m_files->clear();
        if (first & noListFlag)
            return;
        m_files->addItems(SplitDirectoryReply(data.left(length)));
        SetStatus(QString());
    });
}

// The bytes are cut before they are decoded, and each piece is decoded by itself. "A.PNG", CR, CR,
// "B.PNG", CR splits into four pieces, two of them empty, and yields two names. A refused name is
// logged and skipped without losing the rest.
QStringList CBuildCardDlg::SplitDirectoryReply(const QByteArray& data)
{
    QStringList names;
    for (const QByteArray& piece : data.split(carriageReturn)) {
        if (piece.isEmpty())
            continue;
        const QString name = CodePage::decode(piece, CodePage::kAnsi);
        if (!CFilterXML::IsPlainFileName(name)) {
            theLog.Write(QStringLiteral("Build cards: the controller's file \"%1\" is left out: "
                                        "not a plain file name")
                             .arg(name));
            continue;
        }
        names << name;
    }
    return names;
}

// Serves both the "=>" button and a double click. The plain-name test is not repeated: controller
// names passed it in SplitDirectoryReply, and folder names are bare directory entries. A name
// already in the list is ignored.
void CBuildCardDlg::OnCopyFile()
{
    const QListWidgetItem* selected = m_files->currentItem();
    if (selected && !HasCard(selected->text()))
        AddCard(selected->text());
}

// An empty or already listed name is ignored silently, while a name that is not plain is reported.
// The text is not trimmed, so a leading space makes a different name.
void CBuildCardDlg::OnAddNew()
{
    const QString name = m_fileNameEdit->text();
    if (name.isEmpty() || HasCard(name))
        return;
    // A typed name must stay inside the stations' card folder.
    if (!CFilterXML::IsPlainFileName(name)) {
        theLog.Write(QStringLiteral("Build cards: \"%1\" is not a plain file name; not added").arg(name));
        IPrompts::current().Tell(QStringLiteral("\"%1\" is not a plain file name.").arg(name),
                                 text(kTextWarningCaption), IPrompts::Icon::Warning);
        return;
    }
    AddCard(name);
}

// Puts the picked card's name in the edit field, where it can serve as the start of a new one.
// When no row is current the field keeps its text.
void CBuildCardDlg::OnCardSelected()
{
    if (const QListWidgetItem* selected = m_cards->currentItem())
        m_fileNameEdit->setText(selected->text());
}

void CBuildCardDlg::OnUp()
{
    MoveSelectedCard(-1);
}

void CBuildCardDlg::OnDown()
{
    MoveSelectedCard(1);
}

void CBuildCardDlg::OnDelete()
{
    const int row = m_cards->currentRow();
    if (row < 0)
        return;
    // takeItem passes ownership of the item to the caller, so it has to be deleted here. Clearing
    // the current row then makes a second press do nothing until a card is picked again.
    delete m_cards->takeItem(row);
    m_cards->setCurrentRow(-1);
}

// Stores before closing anything, so after a refusal the link and the edited list are both still
// there for another try. Without a database the dialog ends as accepted with nothing stored. The
// base accept is named explicitly because the override would call this method again.
void CBuildCardDlg::OnOK()
{
    if (m_database && !m_database->SetItemCards(m_category, m_itemName, Cards(), m_deviceType)) {
        IPrompts::current().Tell(QStringLiteral("The build cards of \"%1\" could not be stored.").arg(m_itemName),
                                 text(kTextWarningCaption), IPrompts::Icon::Warning);
        return;
    }
    m_link.CloseLink();
    QDialog::accept();
}

void CBuildCardDlg::OnClose()
{
    m_link.CloseLink();
    QDialog::reject();
}

// If OnOK fails with an exception, the base accept is not reached and the dialog stays open,
// unlike reject() below.
void CBuildCardDlg::accept()
{
    GuardedCall("build cards: OK", [&] { OnOK(); });
}

void CBuildCardDlg::reject()
{
    // The dialog closes even when closing the link failed.
    if (!GuardedCall("build cards: close", [&] { OnClose(); }))
        QDialog::reject();
}

QStringList CBuildCardDlg::AvailableFiles() const
{
    QStringList names;
    for (int row = 0; row < m_files->count(); ++row)
        names << m_files->item(row)->text();
    return names;
}

QStringList CBuildCardDlg::Cards() const
{
    QStringList names;
    for (int row = 0; row < m_cards->count(); ++row)
        names << m_cards->item(row)->text();
    return names;
}

QString CBuildCardDlg::StatusText() const
{
    return m_status->text();
}

void CBuildCardDlg::SetStatus(const QString& status)
{
    m_status->setText(status);
}

// Upper and lower case count as different, so "A.PNG" and "a.png" can both be listed.
bool CBuildCardDlg::HasCard(const QString& name) const
{
    return Cards().contains(name, Qt::CaseSensitive);
}

void CBuildCardDlg::AddCard(const QString& name)
{
    m_cards->addItem(name);
}

// The target is checked before the item is taken, so a card at either end stays put. Moving A down
// in A, B, C takes row 0, leaving B, C, and inserts at 1, giving B, A, C. Taking the item shifts
// the current row, so it is set again to let repeated presses move the same card.
void CBuildCardDlg::MoveSelectedCard(int step)
{
    const int row = m_cards->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= m_cards->count())
        return;
    m_cards->insertItem(target, m_cards->takeItem(row));
    m_cards->setCurrentRow(target);
}
