#pragma once

#include "common/SettingUserIndex.h"

#include <QString>
#include <QStringList>

class CKDSTable;
class CKDSTextBox;
class CVXSetting;

// Pieces the station's pop-up windows share.

// A language text with its inserts, the built-in one before any table was loaded.
QString PopupText(int id, const QStringList& args = {});

// The user's summary-window colours and border on a window's table and
// title; answers the window attribute.
int ApplySummaryWindowStyle(const CVXSetting& settings, SettingUserIndex user, CKDSTable& table, CKDSTextBox& title);

// A count box's text as a number; 0 when it holds none.
int CountBoxNumber(const CKDSTextBox& box);
