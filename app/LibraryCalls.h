#pragma once

// The calls of the main program into the settings library, one per export
// it uses; tests answer them from a script.
class LibraryCalls {
public:
    virtual ~LibraryCalls() = default;
    // The colour picker: the picked attribute, or attr when cancelled.
    virtual int AttributeDlg(int attr, int mode) = 0;
    // The bump-bar key maps.
    virtual int ChangeBumpSetting() = 0;
    // The settings sheet of a station; 1 when saved, with the user mode and
    // split-screen method from before the edit.
    virtual int ChangeKsNormalSetting(int station, int* oldUserMode, int* oldSplitScreen) = 0;
};
