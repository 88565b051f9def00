#pragma once

#include "common/SettingUserIndex.h"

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
