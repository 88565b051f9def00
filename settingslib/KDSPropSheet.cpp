/*
 * Runs the settings sheet: a tree of page names beside a stack of pages, with OK and Cancel below.
 * SetUserCount loads the language, fills the tree, hands the pages their setting and runs the
 * dialog; the first showing then initialises each page. Tree entries, stack and page list share
 * one index, through which ShowPage keeps them together. Changes to device type, screen mode and
 * filters on one page are passed on to the others while the sheet is open.
 */
#include "settingslib/KDSPropSheet.h"

#include "common/LanguageManager.h"
#include "platform/GuardedCall.h"
#include "settingslib/LibraryLanguage.h"
#include "settingslib/PParkedPage.h"
#include "settingslib/PPFilterBar.h"
#include "settingslib/PPTicketPrtr.h"
#include "settingslib/UserTabPages.h"
#include "settingslib/VXPPIp.h"
#include "settingslib/VXPPKey.h"
#include "widgets/DialogParts.h"
#include "widgets/DialogTranslator.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

// Tree text (a language text id, also the page's dialog id) and icon of
// each page, in tree order.
struct PageEntry {
    int textId;
    int icon;
};
// The order must match m_pages in the constructor: a row's position becomes the index stored in
// its tree entry and used to pick the page.
constexpr std::array<PageEntry, CKDSPropSheet::kPageCount> kPageEntries = {{
    {CVXPPIp::kPageId, 8026},
    {CPPFilterBar::kPageId, 8025},
    {CPPTicketPrtr::kPageId, 8058},
    {CVXPPScreen::kPageId, 8029},
    {CVXPPOrder::kPageId, 8028},
    {CPPBumping::kPageId, 8056},
    {CPPSummary::kPageId, 8057},
    {CVXPPKey::kPageId, 8027},
    {CPParkedPage::kPageId, 8059},
}};
constexpr int kPageRole = Qt::UserRole;

}

CKDSPropSheet::CKDSPropSheet(const QString& title, QWidget* parent, int firstPage)
    : QDialog(parent), m_firstPage(firstPage)
{
    setObjectName(QStringLiteral("KDSPropSheet"));
    setWindowTitle(title);
    // A database that does not open leaves the filters page without rows.
    GuardedCall("settings sheet: opening the order database", [&] { m_database.OpenDefault(); });

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tree"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_stack = new QStackedWidget(this);
    m_ip = new CVXPPIp;
    m_filter = new CPPFilterBar;
    m_ticket = new CPPTicketPrtr(&m_database);
    m_screen = new CVXPPScreen;
    m_order = new CVXPPOrder;
    m_key = new CVXPPKey;
    m_bumping = new CPPBumping;
    m_summary = new CPPSummary;
    m_parked = new CPParkedPage;
    // Same order as kPageEntries. Swapping two pages here alone would open the wrong page for a
    // tree entry.
    m_pages = {m_ip, m_filter, m_ticket, m_screen, m_order, m_bumping, m_summary, m_key, m_parked};
    for (CSheetPage* page : m_pages)
        m_stack->addWidget(page);

    // The empty rectangles are placeholders, as the layout below positions the buttons, which are
    // looked up by their ids.
    DialogParts::AddOkCancel(this, QRect(), QRect());
    auto* ok = findChild<QPushButton*>(QString::number(DialogParts::kOkId));
    auto* cancel = findChild<QPushButton*>(QString::number(DialogParts::kCancelId));
    // Enter inside a page confirms nothing; only the buttons end the sheet.
    ok->setDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* body = new QHBoxLayout;
    body->addWidget(m_tree);
    body->addWidget(m_stack, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(860, 600);

    // With direct connections the other pages are already updated when the signal's emitter
    // continues.
    connect(m_ip, &CVXPPIp::deviceTypeChanged, this, &CKDSPropSheet::OnDeviceTypeChanged, Qt::DirectConnection);
    connect(m_ip, &CVXPPIp::screenModeChanged, this, &CKDSPropSheet::OnScreenModeChanged, Qt::DirectConnection);
    connect(m_filter, &CPPFilterBar::filterEdited, this, &CKDSPropSheet::OnFilterEdited, Qt::DirectConnection);
    // The current item can become null, for example when the tree is emptied; the page on show
    // then stays.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            ShowPage(item->data(0, kPageRole).toInt());
    });
}

// The pages go first, while the language table still holds their texts; the
// database closes last.
CKDSPropSheet::~CKDSPropSheet()
{
    // Stops the tree from calling ShowPage during the teardown.
    disconnect(m_tree, nullptr, this, nullptr);
    // The member is null before deletion begins, so ShowPage returns early if something calls it
    // meanwhile. Deleting the stack deletes its pages, some of which hold a pointer to the
    // database, so this must precede Close.
    delete std::exchange(m_stack, nullptr);
    CLanguageManager::GetInstance().Clear();
    GuardedCall("settings sheet: closing the order database", [&] { m_database.Close(); });
}

// Returns 1 for OK and 2 for any other way of closing. It returns 0 when the sheet was not run,
// either because show is false or because the count is unchanged; a repeated call with the same
// count therefore does not open it.
int CKDSPropSheet::SetUserCount(int count, bool show)
{
    LoadSheetLanguage();
    if (count == m_userCount)
        return 0;
    m_userCount = count;
    if (!show) {
        SetPagesUserCount(count);
        return 0;
    }
    // The pages get their setting and user count before exec, because the first showing runs
    // InitPage on them.
    BuildTree();
    for (CSheetPage* page : m_pages)
        page->SetSetting(m_setting);
    ShowPage(0);
    SetPagesUserCount(count);
    return exec() == QDialog::Accepted ? 1 : 2;
}

void CKDSPropSheet::SetPagesUserCount(int count)
{
    m_screen->SetUserCount(count);
    m_order->SetUserCount(count);
    m_key->SetUserCount(count);
    m_summary->SetUserCount(count);
    m_bumping->SetUserCount(count);
    m_parked->SetUserCount(count);
}

void CKDSPropSheet::BuildTree()
{
    // The entries are added once; a second run would duplicate them and break the match between
    // row and page index.
    if (std::exchange(m_treeBuilt, true))
        return;
    for (int index = 0; index < kPageCount; ++index)
        AddTreeEntry(index);
    FitTreeWidth();
}

// The set width, or the longest page name's where that is wider.
void CKDSPropSheet::FitTreeWidth()
{
    // Goes through the base class because QTreeView makes sizeHintForColumn protected. With a set
    // width of 150, a hint of 180 and a frame of 1, the tree becomes 182 wide.
    const QAbstractItemView* view = m_tree;
    m_tree->setFixedWidth(std::max(m_treeWidth, view->sizeHintForColumn(0) + 2 * m_tree->frameWidth()));
}

void CKDSPropSheet::AddTreeEntry(int index)
{
    const PageEntry& entry = kPageEntries.at(index);
    auto* item = new QTreeWidgetItem(m_tree, {CLanguageManager::GetInstance().GetText(entry.textId)});
    item->setIcon(0, QIcon(QStringLiteral(":/zentabo/icon%1.png").arg(entry.icon)));
    // The index stored here is what the tree's change handler passes to ShowPage.
    item->setData(0, kPageRole, index);
}

void CKDSPropSheet::showEvent(QShowEvent* event)
{
    // The flag is set before the call, so an initialisation that fails is not repeated at the next
    // showing.
    if (!std::exchange(m_initialised, true))
        GuardedCall("settings sheet: opening", [&] { InitSheet(); });
    QDialog::showEvent(event);
}

// Every page opens once, first to last, so each takes part in the OK even
// when the operator never visits it.
void CKDSPropSheet::InitSheet()
{
    LoadSheetLanguage();
    m_filter->SetDatabase(&m_database);
    const CDialogTranslator translator;
    translator.ApplyFont(this);
    // The loop below changes the current page, so the one on show is remembered and brought back
    // afterwards.
    const int active = m_stack->currentIndex();
    for (int index = 0; index < kPageCount; ++index) {
        ShowPage(index);
        m_pages[index]->InitPage();
        // The font is applied after InitPage so that it also reaches controls created there.
        translator.ApplyFont(m_pages[index]);
    }
    ShowPage(active);
    m_tree->expandAll();
    // Measured again because the font applied above can change the width of the names.
    FitTreeWidth();
}

void CKDSPropSheet::ShowPage(int index)
{
    if (!m_stack || index < 0 || index >= kPageCount)
        return;
    m_stack->setCurrentIndex(index);
    // Setting the current item signals back into this function. The second call finds the item
    // already current and stops, so the recursion ends there.
    if (QTreeWidgetItem* item = m_tree->topLevelItem(index); item && m_tree->currentItem() != item)
        m_tree->setCurrentItem(item);
}

// A page that fails to save keeps the sheet open rather than report a save
// that did not happen.
void CKDSPropSheet::accept()
{
    // Pages save in tree order. When one fails, those before it have already saved and those after
    // it are not reached.
    const bool saved = GuardedCall("settings sheet: OK", [&] {
        for (CSheetPage* page : m_pages)
            if (page->HasWindow())
                page->OnOK();
    });
    if (saved)
        QDialog::accept();
}

void CKDSPropSheet::OnDeviceTypeChanged(int deviceType)
{
    m_filter->SetDeviceType(deviceType);
    m_screen->SetDeviceType(deviceType);
    // The ticket page takes the new type only once it has its window; the other pages are told
    // regardless.
    if (m_ticket->HasWindow())
        m_ticket->ApplyDeviceType(deviceType);
    m_key->SetDeviceType(deviceType);
}

// Mode 0 means one user and mode 1 two; other modes leave the count alone. With show false,
// SetUserCount only updates the pages and does not run the sheet again.
void CKDSPropSheet::OnScreenModeChanged(int userMode)
{
    if (userMode == 0)
        SetUserCount(1, false);
    else if (userMode == 1)
        SetUserCount(2, false);
}

void CKDSPropSheet::OnFilterEdited()
{
    // An edited filter makes the summary page apply its translation again at once, without waiting
    // for OK.
    m_summary->ApplySummaryTranslation();
}
