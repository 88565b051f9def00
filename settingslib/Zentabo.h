#pragma once

// The five entry points of the settings library libZentabo.so. Each runs
// one modal dialog on the caller's user-interface thread (the thread of the
// caller's QApplication) and returns when it closes. They keep C++ linkage:
// the exported names carry the full signatures.

#include <QString>

class QWidget;

// The library is built with hidden visibility; only these five show.
#define ZENTABO_API __attribute__((visibility("default")))

// The colour picker started on attr (background index in bits 8-15,
// foreground in bits 0-7); mode 0 both colours, 1 foreground only, 2
// background only. The picked attribute, or attr when cancelled.
ZENTABO_API int Zentabo_AttributeDlg(int attr, int mode);

// The colour picker started on the two indices; on OK writes the picked
// ones back and returns 1, else returns 0 and writes nothing (also for a
// null pointer).
ZENTABO_API int Zentabo_ShowAttributeDlg(int* background, int* foreground, int mode);

// The bump-bar key maps; the dialog saves its own changes. The pointers are
// not used. Always 0.
ZENTABO_API int Zentabo_ChangeBumpSetting(unsigned char* p1, unsigned char* p2, unsigned char* p3,
                                          unsigned char* p4, unsigned char* p5, unsigned char* p6);

// The item filter for a station (device type 0 VX7100, 1 Kitchen_tNode, 2
// VX4200); 1 when anything was changed, else 0.
ZENTABO_API int Zentabo_ItemsFilter(QWidget* parent, int station, int deviceType, QString address, int port);

// The settings sheet of a station (-1: the "Default" settings). On OK saves
// it, writes the user mode and split-screen method from before the edit
// (through pointers that are not null) and returns 1; else returns 0.
ZENTABO_API int Zentabo_ChangeKsNormalSetting(int station, int* oldUserMode, int* oldSplitScreen);
