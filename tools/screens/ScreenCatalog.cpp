/*
 * Opens the program's windows one after another on sample data and hands each to a callback while
 * it is on screen. UseSampleFolder comes first: it writes the settings and the database and makes
 * that folder current, and the windows then load from it. VisitAll runs three groups: the modal
 * station sheet, the settings library's dialogs and the main program's own windows. Most windows
 * pass through visitShown; the two sheets with several pages drive their pages themselves. The
 * groups return visit counts, which VisitAll adds up.
 */
#include "ScreenCatalog.h"

#include "app/console/AboutDlg.h"
#include "app/console/VXTestDlg.h"
#include "app/pages/VxDemoWnd.h"
#include "app/pages/VxSpector.h"
#include "app/statistics/StatisticSettingDlg.h"
#include "app/statistics/VxStatistic.h"
#include "app/system/DlgChgPwd.h"
#include "app/system/DlgLogin.h"
#include "app/system/PropSheetSys.h"
#include "common/FolderHelpers.h"
#include "common/LanguageManager.h"
#include "common/SysSetting.h"
#include "common/VXSetting.h"
#include "orderdb/BackupDB.h"
#include "platform/GuardedCall.h"
#include "settingslib/BuildCardDlg.h"
#include "settingslib/BumpBarKeyDlg.h"
#include "settingslib/DlgOrderIconEdit.h"
#include "settingslib/ItemFilterDlg.h"
#include "settingslib/ItemSetup.h"
#include "settingslib/KDSPropSheet.h"
#include "settingslib/KeyChooserDlg.h"
#include "settingslib/NameProperties.h"
#include "settingslib/OrderStatusDlg.h"
#include "settingslib/SheetPage.h"
#include "settingslib/VX256ColorPickerDlg.h"
#include "stations/UserModeFactory.h"
#include "stations/VX7Keyboard.h"
#include "stationusers/UserModes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

namespace {

// Station 1 is the sample station with UserMode set, so its sheet is opened for two users.
constexpr int kSampleStation = 1;

// The three folder names must match those WriteSampleFolder creates, and VX0 and VX1 are the
// stations "0" and "1" that the sample database refers to.
const char* const kSampleSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<Setting Version="1.0.0.2">
  <System ShowPass="0" DBPath="orders" NotifyPath="notify" MsgPath="status"/>
  <VX0 StnIp="127.0.0.1" StnPort="7000" TtlLft="Grill" TtlMid="Kitchen"/>
  <VX1 StnIp="127.0.0.1" StnPort="7001" TtlLft="Salad" UserMode="1"/>
</Setting>
)";

// Lets layout and painting finish before a window is visited. Handling one batch of events can
// queue further ones, hence several rounds; processEvents does not wait for events that are yet to
// come.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The built-in texts, as the program has them while its dialogs are up: the
// station sheet empties the table when it closes, and labels whose text
// comes only from the table would show blank after it.
void loadTexts()
{
    CLanguageManager::GetInstance().Load(QString());
}

// Shows the window at its own size, visits it, closes it.
int visitShown(const QString& name, QWidget& window, const ScreenCatalog::Visit& visit)
{
    // The texts are loaded again for each window, because an earlier one may have emptied the
    // table.
    loadTexts();
    window.show();
    settle();
    // The visit has to come between show and close, as the visitor is promised a window that is
    // up. The window belongs to the caller, on whose stack it lives.
    visit(name, window);
    window.close();
    return 1;
}

// The station sheet runs modal: its pages are visited from inside its loop.
int visitStationSheet(const ScreenCatalog::Visit& visit)
{
    // This goes before the sheet is constructed, so that texts it takes while being built are
    // found.
    loadTexts();
    CVXSetting setting;
    setting.Load(kSampleStation, SettingUserIndex::A, nullptr, true);
    CKDSPropSheet sheet(QStringLiteral("VX Setting"));
    sheet.SetSetting(&setting);
    int visits = 0;
    // Queued before the sheet opens, because the call that opens it does not return until the
    // sheet closes; the sheet's own event loop then fires the timer. The lambda may hold locals by
    // reference since this function is still waiting at that call.
    QTimer::singleShot(0, &sheet, [&] {
        GuardedCall("screens: station sheet", [&] {
            settle();
            // Entry n of the tree stands for page n of the sheet: the entry selects the page and
            // gives its name, while GetPage with the same index gives the widget to search for
            // tabs.
            for (int index = 0; index < CKDSPropSheet::kPageCount; ++index) {
                QTreeWidgetItem* entry = sheet.GetTree()->topLevelItem(index);
                sheet.GetTree()->setCurrentItem(entry);
                const QString page = "station-sheet-" + ScreenCatalog::Slug(entry->text(0));
                // findChild gives null for a page without user tabs, which then counts as zero
                // tabs.
                auto* tabs = sheet.GetPage(index)->findChild<QTabWidget*>();
                const int count = tabs ? tabs->count() : 0;
                // With no tabs or a single one the page is visited once under its plain name. With
                // two, each tab gets a visit and a name of its own, made of the page name, '-' and
                // the tab's text, so the names differ as long as the tab texts do.
                if (count < 2) {
                    settle();
                    visit(page, sheet);
                    ++visits;
                    continue;
                }
                for (int tab = 0; tab < count; ++tab) {
                    tabs->setCurrentIndex(tab);
                    settle();
                    visit(page + "-" + ScreenCatalog::Slug(tabs->tabText(tab)), sheet);
                    ++visits;
                }
            }
        });
        // Ends the modal loop; without it the sheet would wait for a user. It stands after the
        // guarded block, not inside it, so it is not one of the steps lost when a page breaks off
        // the visits.
        sheet.reject();
    });
    // This opens the sheet and blocks until the reject above, so the count is complete when it is
    // returned.
    sheet.SetUserCount(setting.GetUserMode() != 0 ? 2 : 1, true);
    return visits;
}

// Each dialog lives in a block of its own and is destroyed before the next one is built. The
// database and the station setting are shared by pointer, so they are declared outside the blocks
// and outlive the dialogs that use them.
int visitLibraryDialogs(const ScreenCatalog::Visit& visit)
{
    CBackupDB database;
    database.OpenDefault();
    CVXSetting setting;
    setting.Load(kSampleStation, SettingUserIndex::A, nullptr, true);
    int visits = 0;
    {
        CVX256ColorPickerDlg picker;
        picker.SetAttribute(0xD7EA);
        picker.InitDialog();
        visits += visitShown("colour-picker", picker, visit);
    }
    {
        CBumpBarKeyDlg keys;
        keys.LoadKeyMaps();
        keys.InitDialog();
        visits += visitShown("bump-bar-keys", keys, visit);
    }
    {
        // Declared before the chooser, which is given a pointer to it: locals are destroyed in
        // reverse order, so the keyboard outlives the dialog.
        CVX7Keyboard keyboard;
        CVX7Keyboard::BumpBarTables tables;
        // Every bump bar gets the same built-in key table, so the picture does not depend on key
        // files.
        tables.fill(CVX7Keyboard::BuiltInBumpBarKeys());
        keyboard.SetBumpBarTables(tables);
        CKeyChooserDlg chooser;
        chooser.SetKeyboard(&keyboard);
        chooser.SetKeyboardType(0);
        chooser.SetAssignmentText(QStringLiteral("065000"));
        chooser.SetTitle(QStringLiteral("Bump"));
        chooser.InitDialog();
        visits += visitShown("key-chooser", chooser, visit);
    }
    {
        CItemFilterDlg filter;
        filter.SetStation(kSampleStation);
        filter.SetDatabase(&database);
        filter.SetDeviceType(0);
        filter.SetStationSetting(&setting);
        visits += visitShown("item-filter", filter, visit);
    }
    {
        CItemSetup setup;
        setup.SetDatabase(&database);
        setup.InitDialog();
        visits += visitShown("item-setup", setup, visit);
    }
    {
        CNameProperties names;
        names.InitDialog();
        visits += visitShown("name-properties", names, visit);
    }
    {
        // No controller answers there: the dialog shows as it does offline.
        CBuildCardDlg card;
        card.SetDatabase(&database);
        card.SetItemName(QStringLiteral("Burger"));
        card.SetCategory(QStringLiteral("Grill"));
        card.SetDeviceType(0);
        card.SetStationAddress(QStringLiteral("127.0.0.1"), 1);
        card.InitDialog();
        visits += visitShown("build-card", card, visit);
    }
    {
        COrderStatusDlg statuses;
        statuses.InitDialog();
        visits += visitShown("order-status-texts", statuses, visit);
    }
    {
        CDlgOrderIconEdit icon;
        icon.SetIndex(QStringLiteral("1"));
        icon.SetNote(QStringLiteral("Rush"));
        icon.InitDialog();
        visits += visitShown("order-icon", icon, visit);
    }
    // The dialogs that were given this database are gone by now, their blocks having ended.
    database.Close();
    return visits;
}

// Unlike the library dialogs these get no shared database. The system sheet has three pages to
// show, so it repeats the steps of visitShown with a page loop in the middle.
int visitProgramDialogs(const ScreenCatalog::Visit& visit)
{
    int visits = 0;
    {
        CDlgLogin login;
        visits += visitShown("login", login, visit);
    }
    {
        CDlgChgPwd password;
        visits += visitShown("change-password", password, visit);
    }
    {
        // The sheet keeps working on this object through the pointer, so it is declared first and
        // destroyed last.
        CSysSetting settings;
        settings.Load();
        loadTexts();
        CPropSheetSys sheet(QStringLiteral("System setting"));
        sheet.SetSetting(&settings);
        sheet.show();
        // The names pair with the page numbers given to OpenPage: page 0 is "general", page 2
        // "kitchen-tnode". A page added or moved in the sheet needs the same change here and in
        // the loop's bound.
        static const char* const kPages[] = {"general", "log-and-order-properties", "kitchen-tnode"};
        for (int page = 0; page < 3; ++page) {
            sheet.OpenPage(page);
            settle();
            visit(QStringLiteral("system-settings-") + kPages[page], sheet);
            ++visits;
        }
        sheet.close();
    }
    {
        CAboutDlg about;
        visits += visitShown("about", about, visit);
    }
    {
        CVXTestDlg console;
        console.SetInitialAddress(QStringLiteral("127.0.0.1"), QStringLiteral("7000"));
        visits += visitShown("test-console", console, visit);
    }
    {
        CStatisticSettingDlg statistics;
        statistics.LoadSettings();
        visits += visitShown("statistic-settings", statistics, visit);
    }
    {
        // The preview's demo orders are drawn by the user modes, as the
        // program installs them at start.
        InstallUserModes();
        CVxDemoWnd designer(nullptr);
        designer.resize(1000, 700);
        designer.SelectStation(kSampleStation);
        visits += visitShown("designer", designer, visit);
        // The factory is cleared only after the visit, since the preview needs it while it draws.
        // The windows that follow run without it.
        SetUserModeFactory({});
    }
    {
        CVxSpector monitor(nullptr);
        monitor.resize(1000, 700);
        visits += visitShown("monitor", monitor, visit);
    }
    {
        CVxStatistic statistics;
        statistics.resize(1000, 700);
        // The pages are made before the window is shown, so the visitor finds them in place.
        statistics.CreatePages();
        visits += visitShown("statistics", statistics, visit);
    }
    return visits;
}

// Two categories of items with their stations, preparation times and build
// cards, and a summary name.
bool writeSampleDatabase(const QString& path)
{
    // Fills the database at path with the sample data. A failed step makes the result false but
    // does not stop the others, so as much as possible is written.
    CBackupDB database;
    if (!database.Open(path))
        return false;
    // The two station fields are texts holding station numbers. Burger has "0" as primary and "1"
    // as secondary station, which are VX0 and VX1 of the sample settings.
    struct Item {
        const char* name;
        const char* primary;
        const char* secondary;
        float minutes;
        const char* card;
    };
    const struct {
        const char* name;
        int back;
        int fore;
        const char* primary;
        std::initializer_list<Item> items;
    } categories[] = {
        {"Grill", 12, 200, "0", {{"Burger", "0", "1", 8, "burger.bmp"}, {"Steak", "0", "", 12, "steak.bmp"},
                                 {"Fries", "1", "", 4, ""}}},
        {"Drinks", 0, 0, "1", {{"Tea", "1", "", 1, ""}, {"Coffee", "1", "", 2, "coffee.bmp"}}},
    };
    bool written = true;
    for (const auto& category : categories) {
        const QString name = QString::fromLatin1(category.name);
        // The old value of written stands last in the chain, so the calls run even after an
        // earlier failure. Put first, it would skip them.
        written = database.AddCategory(name, category.back, category.fore)
            && database.SetCategoryStations(name, QString::fromLatin1(category.primary), true) && written;
        for (const Item& item : category.items) {
            const QString itemName = QString::fromLatin1(item.name);
            // The item has to exist before its stations and time are set, and a failure skips the
            // rest of this chain. If adding Burger fails, its stations are left out, Steak is
            // still tried, and written stays false. The last argument of SetItemStations tells
            // primary (true) from secondary (false).
            written = database.AddFilterItem(itemName, name)
                && database.SetItemStations(name, itemName, QString::fromLatin1(item.primary), true)
                && database.SetItemStations(name, itemName, QString::fromLatin1(item.secondary), false)
                && database.SetItemPrepTime(name, itemName, item.minutes) && written;
            // Tests the first character, so items without a card file get no build card entry.
            if (*item.card)
                written = database.SetItemCards(name, itemName, {QString::fromLatin1(item.card)}, 0) && written;
        }
    }
    // Runs after the loop because it names a category and an item that the loop adds.
    written = database.AddSumName(QStringLiteral("Drinks"), QStringLiteral("Tea"), QStringLiteral("Leaf"), 2)
        && written;
    database.Close();
    return written;
}

} // namespace

// Stops at the first failure and leaves what is already written. Folders that exist are no
// failure, so the sample can be written over an earlier one.
bool ScreenCatalog::WriteSampleFolder(const QString& folder)
{
    const QDir dir(folder);
    for (const char* sub : {"orders", "notify", "status"})
        if (!dir.mkpath(QString::fromLatin1(sub)))
            return false;
    QFile file(dir.filePath(QStringLiteral("zentabo.xml")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(kSampleSettings) < 0)
        return false;
    file.close();
    return writeSampleDatabase(dir.filePath(QStringLiteral("backup.db")));
}

// Writing comes first, so when it fails the working folder and the program's folder stay as they
// were. Pass an absolute path: the same text is used again after the working folder has changed.
bool ScreenCatalog::UseSampleFolder(const QString& folder)
{
    if (!WriteSampleFolder(folder) || !QDir::setCurrent(folder))
        return false;
    SetModuleFolder(folder);
    return true;
}

// Runs each group in a guarded call of its own. A group left by an exception adds nothing to the
// sum, even for windows it has already shown, so the total can be lower than the number of visitor
// calls.
int ScreenCatalog::VisitAll(const Visit& visit)
{
    int visits = 0;
    for (auto part : {visitStationSheet, visitLibraryDialogs, visitProgramDialogs})
        GuardedCall("screens", [&] { visits += part(visit); });
    return visits;
}

// "Log & Order" shows the steps: the first space gives '-', the '&' adds "-and-", the second space
// adds nothing as a '-' is already there, which makes "log--and-order" and, once collapsed,
// "log-and-order". Text without letters, digits or '&' gives an empty name.
QString ScreenCatalog::Slug(const QString& text)
{
    QString slug;
    for (const QChar c : text.toLower()) {
        if (c.isLetterOrNumber())
            slug += c;
        else if (c == '&')
            slug += QStringLiteral("-and-");
        else if (!slug.endsWith('-'))
            slug += '-';
    }
    // One pass is enough: only an '&' can add a '-' after another, so there are never more than
    // two in a row.
    slug.replace(QStringLiteral("--"), QStringLiteral("-"));
    // Signs at either end of the text, such as a closing "...", leave a '-' that is cut off here.
    while (slug.endsWith('-'))
        slug.chop(1);
    while (slug.startsWith('-'))
        slug.remove(0, 1);
    return slug;
}
