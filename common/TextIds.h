#pragma once

// Ids of the translators' texts that more than one place shows; each names
// its built-in English text.

// Prompts
constexpr int kTextNumberWarning = 23000;  // "Please input a valid numeric string."
constexpr int kTextWarningCaption = 23001; // "Warning"
constexpr int kTextRestartNeeded = 23003;  // "KDS must be restarted to change this option"

// Key commands, on the controller's help and the key assignment pages
constexpr int kTextKeyRefresh = 50100;
constexpr int kTextKeyBump = 50101;
constexpr int kTextKeyUnbump = 50102;
constexpr int kTextKeyItemBump = 50103;
constexpr int kTextKeyHighlightFirst = 50104;
constexpr int kTextKeyHighlightLast = 50105;
constexpr int kTextKeyHighlightNext = 50106;
constexpr int kTextKeyHighlightPrevious = 50107;
constexpr int kTextKeyDialogYes = 50108;
constexpr int kTextKeyDialogNo = 50109;
constexpr int kTextKeyPageDown = 50110;
constexpr int kTextKeyPageUp = 50111;
constexpr int kTextKeyTransfer = 50112;
constexpr int kTextKeyPanelsPerScreen = 50113;
constexpr int kTextKeyNextItem = 50114;
constexpr int kTextKeyPreviousItem = 50115;
constexpr int kTextKeyStatusDialog = 50116;
constexpr int kTextKeyHelp = 50117; // "Help Menu*", also the help window's title
constexpr int kTextKeySummary = 50125;
constexpr int kTextKeySummaryPageDown = 50126;
constexpr int kTextKeySummaryPageUp = 50127;
constexpr int kTextKeyTraining = 50129;
constexpr int kTextKeyParkOrder = 50138;
constexpr int kTextKeyParkedList = 50139;
constexpr int kTextKeyParkedPageUp = 50140;
constexpr int kTextKeyParkedPageDown = 50141;
constexpr int kTextKeyMoveUserFocus = 50142;
constexpr int kTextKeySortBy = 50143;

// Column headings of the category and item grids
constexpr int kTextColumnCategoryName = 50200;
constexpr int kTextColumnItemName = 50201;
constexpr int kTextColumnPrimaryStation = 50202;
constexpr int kTextColumnSlaveStation = 50203;
constexpr int kTextColumnBuildCard = 50204;
constexpr int kTextColumnPreparationTime = 50205;
constexpr int kTextColumnScreen = 50209; // "Screen", also the default screen name
constexpr int kTextColumnPrintable = 50210;

// Screens
constexpr int kTextParkedOrders = 50321; // "Parked Orders"
constexpr int kTextFirstScreenName = 50403; // "Screen 1"
