/*
 * Builds the item filter window, fills its three grids from the order database and stores the
 * window-wide choices on closing. The grids form a chain: the current category decides the items
 * listed and the current item decides the summary names, so OnCurrentCellChanged passes a
 * selection on to LoadItems or LoadSumNames. The constructor makes bare controls; texts and data
 * wait for InitDialog at the first showing, so the database, station and settings have to be set
 * before that. The loading methods raise m_filling, because the tables signal changes made by the
 * program just like typed ones.
 */
#include "settingslib/ItemFilterDlg.h"

#include "common/LanguageManager.h"
#include "common/SysSetting.h"
#include "common/TextHelpers.h"
#include "common/VXSetting.h"
#include "orderdb/BackupDB.h"
#include "orderdb/ScreenNames.h"
#include "exchange/FilterXML.h"
#include "platform/GuardedCall.h"
#include "settingslib/BuildCardDlg.h"
#include "widgets/DialogParts.h"
#include "widgets/DialogTranslator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const int titleText = CItemFilterDlg::kDialogId;
// The combo index is itself the stored distribution mode: InitDialog selects GetAoDst() as an
// index and accept stores the index back. The order of these texts must therefore match the stored
// values 0 to 2.
const int firstModeText = 10750;
const int modeCount = 3;
const QSize minimumDialogSize(640, 480);
// Wide enough for the items grid with every heading whole.
const QSize initialDialogSize(1040, 620);

// The screen texts of the tables ("", "0", "1") as the grids name them.
QStringList screenNames(const QStringList& screens)
{
    // Blanks are kept, so the result stays in step with the other columns of the same rows: {"",
    // "1"} gives a blank and the name of screen 1. Dropping the blank would move that name up a
    // row.
    QStringList names;
    for (const QString& screen : screens)
        names << (screen.isEmpty() ? QString() : ScreenNameText(TextToInt(screen, 0)));
    return names;
}

} // namespace

CItemFilterDlg::CItemFilterDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(CLanguageManager::GetInstance().FormatOrBuiltIn(titleText, {}));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    BuildControls();
    setMinimumSize(minimumDialogSize);
    resize(initialDialogSize);
}

CItemFilterDlg::~CItemFilterDlg() = default;

void CItemFilterDlg::BuildControls()
{
    // The handler runs inside GuardedCall so that an exception from a database action does not
    // travel into Qt's event loop. The id and handler are captured by value because these
    // parameters are gone when the click comes.
    auto button = [this](int id, const char* caption, void (CItemFilterDlg::*handler)()) {
        QPushButton* control = DialogParts::AddButton(this, id, QString::fromUtf8(caption), {});
        connect(control, &QPushButton::clicked, this, [this, id, handler] {
            GuardedCall(QStringLiteral("item filter: button %1").arg(id), [&] { (this->*handler)(); });
        });
        return control;
    };
    auto label = [this](int id, const char* caption) {
        auto* control = new QLabel(QString::fromUtf8(caption), this);
        DialogParts::Place(control, id, {});
        return control;
    };
    // A grid's signals are connected as soon as it exists, so whatever fills its cells later has
    // to do so with m_filling raised.
    auto grid = [this](int id) {
        auto* control = new QTableWidget(this);
        DialogParts::Place(control, id, {});
        ConnectGrid(control);
        return control;
    };
    // The closing stretch takes the spare height, which keeps the buttons together at the top
    // beside their grid.
    auto column = [](std::initializer_list<QWidget*> widgets) {
        auto* layout = new QVBoxLayout;
        for (QWidget* widget : widgets)
            layout->addWidget(widget);
        layout->addStretch();
        return layout;
    };

    // The grids are handed to their wrappers first, since the layout code below fetches them back
    // through GetGrid.
    m_categoryGrid.SetGrid(grid(kCategoryGridId));
    m_itemsGrid.SetGrid(grid(kItemGridId));
    m_sumNameGrid.SetGrid(grid(kSumNameGridId));
    m_sumTranslation = new QCheckBox(QStringLiteral("Enable summary translation"), this);
    DialogParts::Place(m_sumTranslation, kSumTranslationId, {});
    m_modeList = new QComboBox(this);
    DialogParts::Place(m_modeList, kModeId, {});

    auto* frame = new QGroupBox(this);
    DialogParts::Place(frame, 8104, {});
    auto* inner = new QGridLayout(frame);
    inner->addWidget(label(10701, "Category"), 0, 0);
    inner->addWidget(m_categoryGrid.GetGrid(), 1, 0, 1, 2);
    inner->addLayout(column({button(kCategoryPropertiesId, "Properties", &CItemFilterDlg::OnCategoryProperties),
                             button(kCategoryNewId, "New", &CItemFilterDlg::OnCategoryNew),
                             button(kCategoryDeleteId, "Delete", &CItemFilterDlg::OnCategoryDelete)}),
                     1, 2);
    inner->addWidget(label(10702, "Items"), 2, 0);
    auto* sumHeader = new QHBoxLayout;
    sumHeader->addWidget(label(10704, "Summary name"));
    sumHeader->addWidget(m_sumTranslation);
    inner->addLayout(sumHeader, 2, 1);
    inner->addWidget(m_itemsGrid.GetGrid(), 3, 0);
    auto* sumColumn = new QVBoxLayout;
    sumColumn->addWidget(m_sumNameGrid.GetGrid());
    auto* sumButtons = new QHBoxLayout;
    sumButtons->addWidget(button(kSumNamePropertiesId, "Properties", &CItemFilterDlg::OnSumNameProperties));
    sumButtons->addWidget(button(kSumNameNewId, "New", &CItemFilterDlg::OnSumNameNew));
    sumButtons->addWidget(button(kSumNameDeleteId, "Delete", &CItemFilterDlg::OnSumNameDelete));
    sumColumn->addLayout(sumButtons);
    inner->addLayout(sumColumn, 3, 1);
    inner->addLayout(column({button(kItemPropertiesId, "Properties", &CItemFilterDlg::OnItemProperties),
                             button(kItemNewId, "New", &CItemFilterDlg::OnItemNew),
                             button(kItemDeleteId, "Delete", &CItemFilterDlg::OnItemDelete)}),
                     3, 2);
    // The items side gets three parts of the spare width to one for the summary names, and the two
    // grid rows share the spare height 2 to 3: of 500 spare pixels, about 200 go to the categories
    // and 300 to the items.
    inner->setColumnStretch(0, 3);
    inner->setColumnStretch(1, 1);
    inner->setRowStretch(1, 2);
    inner->setRowStretch(3, 3);

    auto* bottom = new QHBoxLayout;
    auto* modeCaption = new QLabel(QStringLiteral("Distribution mode:"), this);
    modeCaption->setBuddy(m_modeList);
    bottom->addWidget(modeCaption);
    bottom->addWidget(m_modeList);
    bottom->addStretch();
    bottom->addWidget(button(kLoadTextId, "Load Text File", &CItemFilterDlg::OnLoadTextFile));
    bottom->addWidget(button(kOutputTextId, "Output Text File", &CItemFilterDlg::OnOutputTextFile));
    bottom->addWidget(button(kLoadXmlId, "Load XML File", &CItemFilterDlg::OnLoadXmlFile));
    QPushButton* ok = DialogParts::AddButton(this, DialogParts::kOkId, QStringLiteral("OK"), {});
    ok->setDefault(true);
    // Connected without the guard of the other buttons because accept guards its own work and must
    // reach QDialog::accept.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(ok);
    // Reached by Esc and the close box only.
    QPushButton* cancel = DialogParts::AddButton(this, DialogParts::kCancelId, QStringLiteral("Cancel"), {});
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    cancel->hide();
    // The doubled ampersand shows as a single one; alone it would mark a shortcut key.
    button(kItemSetupId, "Edit Categories && Items Names", &CItemFilterDlg::OnItemSetup)->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(bottom);
}

void CItemFilterDlg::ConnectGrid(QTableWidget* grid)
{
    // itemChanged also fires for cells written by the program, so OnCellEdited tells edits from
    // filling by m_filling, not by the signal.
    connect(grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* cell) {
        GuardedCall("item filter: cell edit", [&] { OnCellEdited(cell); });
    });
    connect(grid, &QTableWidget::currentCellChanged, this, [this, grid](int row, int column) {
        GuardedCall("item filter: selection", [&] { OnCurrentCellChanged(grid, row, column); });
    });
}

void CItemFilterDlg::showEvent(QShowEvent* event)
{
    // The grids are filled before the base class handles the event. Later showings come through
    // here too, but InitDialog then returns at once.
    GuardedCall("item filter: opening", [&] { InitDialog(); });
    QDialog::showEvent(event);
}

void CItemFilterDlg::InitDialog()
{
    // The flag is set before the work starts, so setting up is not tried again on the next showing
    // even if it broke off halfway.
    if (std::exchange(m_initialised, true))
        return;
    const CDialogTranslator translator;
    translator.TranslateDialog(this);
    setWindowTitle(CLanguageManager::GetInstance().FormatOrBuiltIn(titleText, {}));
    translator.FillComboBox(m_modeList, firstModeText, modeCount);

    m_categoryGrid.Setup();
    // The callback is a plain function pointer and cannot capture, so the dialog travels as the
    // untyped last argument and is cast back here.
    m_itemsGrid.SetCallback(
        [](void* dialog, QAbstractItemView*, int row, int column, const QString& text) {
            return static_cast<CItemFilterDlg*>(dialog)->OnBuildCardButton(row, column, text);
        },
        this);
    m_itemsGrid.Setup();
    m_itemsGrid.GetGrid()->horizontalHeader()->setStretchLastSection(true);
    m_sumNameGrid.Setup();
    translator.ApplyFont(m_categoryGrid.GetGrid());
    translator.ApplyFont(m_itemsGrid.GetGrid());

    // With m_filling raised, setCurrentCell does not start OnCurrentCellChanged, so each level is
    // loaded by hand. The order matters: the focused category is needed for the items, and the
    // focused item for the summary names.
    ++m_filling;
    LoadCategories();
    m_categoryGrid.GetGrid()->setCurrentCell(0, CCategoryGrid::PrimaryColumn);
    LoadItems(m_categoryGrid.GetFocusedName(), false);
    m_itemsGrid.GetGrid()->setCurrentCell(0, CItemsGrid::PrimaryColumn);
    LoadSumNames(m_itemsGrid.GetFocusedName());
    --m_filling;

    // Opened on its own the dialog has no station option to show.
    if (m_setting)
        m_sumTranslation->setChecked(m_setting->GetStationOptionBool(kSumTranslationOption, false));
    else
        m_sumTranslation->hide();
    CSysSetting system;
    system.Load();
    m_mode = system.GetAoDst();
    m_modeList->setCurrentIndex(m_mode);
}

void CItemFilterDlg::LoadCategories()
{
    if (!m_database)
        return;
    // A counter and not a flag, because fillings nest: a reload raises it to 1, this method to 2,
    // and leaving here brings it back to 1, still suppressing signals. The scope guard also lowers
    // it on the early return below.
    ++m_filling;
    const auto done = qScopeGuard([this] { --m_filling; });
    m_categoryGrid.Clear();
    QStringList names, primary, secondary, screens, delays;
    QList<int> backgrounds, foregrounds, printable;
    // The lists are parallel, one entry per category, so each can be written as a column starting
    // at row 1. With no categories the grid stays cleared.
    if (m_database->GetCategoryList(names, &backgrounds, &foregrounds, &primary, &secondary, &screens, &printable,
                                    &delays)
        == 0)
        return;
    QList<QColor> backColours, textColours;
    CBackupDB::ConvertAttrWords(backgrounds, backColours);
    CBackupDB::ConvertAttrWords(foregrounds, textColours);
    m_categoryGrid.FillColumnWithColors(CCategoryGrid::NameColumn, names, textColours, backColours, 1);
    m_categoryGrid.FillColumn(CCategoryGrid::PrimaryColumn, primary, 1);
    m_categoryGrid.FillColumn(CCategoryGrid::SecondaryColumn, secondary, 1);
    m_categoryGrid.FillColumn(CCategoryGrid::ScreenColumn, screenNames(screens), 1);
    m_categoryGrid.SetChecks(CCategoryGrid::PrintableColumn, printable, 1);
    m_categoryGrid.FillColumn(CCategoryGrid::DelayColumn, delays, 1);
}

// Without force, a category already shown is not read again, which spares a query when the
// selection moves along the same row. After a change to the items themselves, force is needed to
// see it.
void CItemFilterDlg::LoadItems(const QString& category, bool force)
{
    if (!m_database)
        return;
    if (!force && m_itemsGrid.GetCategory() == category)
        return;
    ++m_filling;
    const auto done = qScopeGuard([this] { --m_filling; });
    m_itemsGrid.Clear();
    // Remembered before the query, so a category without items still counts as the one shown and
    // OnItemNew can add the first item to it.
    m_itemsGrid.SetCategory(category);
    QStringList names, primary, secondary, cards, screens;
    QList<int> prepTimes, printable;
    if (m_database->GetCategoryItems(category, m_deviceType, names, &primary, &secondary, &cards, &prepTimes,
                                     &screens, &printable)
        == 0)
        return;
    m_itemsGrid.FillColumn(CItemsGrid::NameColumn, names, 1);
    m_itemsGrid.FillColumn(CItemsGrid::PrimaryColumn, primary, 1);
    m_itemsGrid.FillColumn(CItemsGrid::SecondaryColumn, secondary, 1);
    m_itemsGrid.FillColumn(CItemsGrid::CardsColumn, cards, 1);
    m_itemsGrid.FillNumberColumn(CItemsGrid::PrepTimeColumn, prepTimes);
    m_itemsGrid.FillColumn(CItemsGrid::ScreenColumn, screenNames(screens), 1);
    m_itemsGrid.SetChecks(CItemsGrid::PrintableColumn, printable, 1);
}

// The query combines this item with the category held by the items grid, so LoadItems has to have
// run for the right category first. The item name is noted even without a database.
void CItemFilterDlg::LoadSumNames(const QString& item)
{
    m_sumNameGrid.SetItemName(item);
    if (!m_database)
        return;
    ++m_filling;
    const auto done = qScopeGuard([this] { --m_filling; });
    m_sumNameGrid.Clear();
    QStringList names, quantities;
    if (m_database->GetItemSumNames(m_itemsGrid.GetCategory(), item, names, &quantities) == 0)
        return;
    m_sumNameGrid.FillColumn(0, names, 1);
    m_sumNameGrid.FillColumn(1, quantities, 1);
}

void CItemFilterDlg::OnCurrentCellChanged(QTableWidget* grid, int row, int column)
{
    // An emptied table reports row -1, for which there is no name to look up.
    if (m_filling || row < 0)
        return;
    const bool categories = m_categoryGrid.IsFromGrid(grid);
    if (!categories && !m_itemsGrid.IsFromGrid(grid))
        return;
    // The cast gives both branches the common base type; the two grid classes alone would not
    // combine in one conditional expression.
    CFilterGrid& filter = categories ? static_cast<CFilterGrid&>(m_categoryGrid) : m_itemsGrid;
    // Grid wrappers count rows from 1 and the table from 0, so table row 4 is row 5 here. The name
    // is read before the focus moves, since setCurrentCell below runs this handler again, nested,
    // with column 1.
    const QString name = filter.GetText(row + 1, 0);
    // The name column is not edited here; the focus goes on to the stations.
    if (column == 0)
        grid->setCurrentCell(row, 1);
    if (categories) {
        LoadItems(name, false);
    } else {
        LoadSumNames(name);
    }
}

// Opens the build-card editor for the item of this row and returns the text the cell is to show.
// Cancelling gives the old text back; otherwise it is read anew from the database, not taken from
// the editor.
QString CItemFilterDlg::OnBuildCardButton(int row, int, const QString& text)
{
    CBuildCardDlg editor;
    editor.SetDeviceType(m_deviceType);
    // Types 0 and 2 are reached by address and port, type 1 through shared folders. With another
    // type, such as the initial -1, the editor gets neither.
    if (m_deviceType == 0 || m_deviceType == 2) {
        editor.SetStationAddress(m_address, m_port);
    } else if (m_deviceType == 1) {
        // The folders are read at the first need and kept in the members for later cells.
        if (m_buildCardFolder.isEmpty()) {
            CSysSetting system;
            system.Load();
            system.GetTnodeFolders(m_buildCardFolder, m_trainingFolder);
        }
        editor.SetShareFolders(m_buildCardFolder, m_trainingFolder);
    }
    editor.SetStation(m_station);
    editor.SetDatabase(m_database);
    const QString item = m_itemsGrid.GetText(row, CItemsGrid::NameColumn);
    editor.SetItemName(item);
    editor.SetCategory(m_itemsGrid.GetCategory());
    if (editor.exec() != QDialog::Accepted || !m_database)
        return text;
    return m_database->GetItemCardsText(m_itemsGrid.GetCategory(), item, m_deviceType);
}

void CItemFilterDlg::SaveFilterFile()
{
    if (!m_database)
        return;
    // Guarded on its own, so a failed export stops neither the closing nor the steps that follow
    // it in accept.
    GuardedCall("item filter: writing the filter file",
                [&] { CFilterXML().Export(CFilterXML::GetFilterFilePath(), m_database); });
}

void CItemFilterDlg::accept()
{
    GuardedCall("item filter: OK", [&] {
        m_mode = m_modeList->currentIndex();
        CSysSetting system;
        system.Load();
        // Compared with the setting as stored now, not as it was at opening. If 0 is stored,
        // choosing 2 saves it, while leaving 0 writes nothing; an index of -1, no choice, is never
        // stored.
        if (m_mode >= 0 && m_mode != system.GetAoDst()) {
            system.SetAoDst(m_mode);
            system.Save();
        }
        SaveFilterFile();
        if (m_setting)
            m_setting->SetStationOptionBool(kSumTranslationOption, m_sumTranslation->isChecked());
    });
    // Outside the guarded block, so the dialog closes even when storing failed.
    QDialog::accept();
}

void CItemFilterDlg::reject()
{
    // The edits are already in the database and Cancel does not take them back, so the filter file
    // has to follow them here too.
    SaveFilterFile();
    QDialog::reject();
}
