#pragma once

#include "common/SettingUserIndex.h"
#include "screen/KDSRect.h"

#include <QList>
#include <QString>
#include <QStringList>

class CKDSTable;
class CKDSTextBox;
class CVXSetting;
class CVX7Socket;

// Pieces the station's pop-up windows share.

// A language text with its inserts, the built-in one before any table was loaded.
QString PopupText(int id, const QStringList& args = {});

// The user's summary-window colours and border on a window's table and
// title; answers the window attribute.
int ApplySummaryWindowStyle(const CVXSetting& settings, SettingUserIndex user, CKDSTable& table, CKDSTextBox& title);

// A count box's text as a number; 0 when it holds none.
int CountBoxNumber(const CKDSTextBox& box);

// A framed pop-up's table, then its count boxes on the frame (an empty count
// shows as border line), then its title when the frame was drawn over it.
void DrawFramedTable(CVX7Socket* link, CKDSTable& table, CKDSTextBox& title, CKDSTextBox& below, CKDSTextBox& above);

// What a pop-up shows, copied under its window's lock for the checks that
// read it back: the table's rectangle, each visible cell's text and width,
// and the boxes on the frame (left empty where the window has none).
struct PopupView {
    struct Box {
        int x = 0;
        int y = 0;
        QString text;
    };
    KDSRect table;
    QStringList cells;
    QList<int> cellWidths;
    Box title;
    Box above;
    Box below;
    Box help;
};

// The view of a table, its title and the count boxes a window has.
PopupView ViewOf(const CKDSTable& table, const CKDSTextBox& title, const CKDSTextBox* above = nullptr,
                 const CKDSTextBox* below = nullptr);
PopupView::Box ViewOf(const CKDSTextBox& box);
