/*
 * Builds a main window out of recording parts for tests that drive it as a whole. A test first
 * writes its settings and changes the fixture's fields, then calls open, which moves the parts
 * into the window and initialises it. After that the raw pointers stations, intakes and dialogs
 * give access to the fakes, which the window's parts own, and calls holds what they were told.
 */
#pragma once

#include "AppFakes.h"
#include "TempDirTest.h"
#include "ScriptedPrompts.h"

#include "app/RailviewDlg.h"

#include <QByteArray>

// A main window of recording parts in a temporary program folder, with
// scripted message boxes.
class RailviewWindowTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        prompts = std::make_unique<ScriptedPrompts>();
        // Refers to the object in prompts, so it is made after it and released before it.
        installed = std::make_unique<ScopedPrompts>(*prompts);
    }
    void TearDown() override
    {
        // The window goes first, while the scripted prompts are still installed and the folder
        // still exists, since closing it may use either.
        window.reset();
        installed.reset();
        TempDirTest::TearDown();
    }

    // "zentabo.xml" with the attributes of "System" and further elements.
    void writeSettings(const QByteArray& system, const QByteArray& more = QByteArray())
    {
        // The first argument is pasted in as attribute text, for example ShowPass="0"; the second
        // follows as sibling elements of System.
        writeFile(QStringLiteral("zentabo.xml"),
                  "<?xml version=\"1.0\"?><Setting Version=\"1.0.0.2\"><System " + system + "/>" + more + "</Setting>");
    }

    // The window, made and initialised; parts may be changed first.
    CRailviewDlg& open(std::unique_ptr<IOrderIntakes> realIntakes = nullptr)
    {
        RailviewDlgParts parts;
        // Moving the real part out empties the field, so a further open would use a recording one.
        // With a real part, the stations pointer is not set.
        if (realStations) {
            parts.stations = std::move(realStations);
        } else {
            auto stationControl = std::make_unique<RecordingStationControl>(calls);
            // Taken before ownership moves on; it must not be used once the window is gone.
            stations = stationControl.get();
            stations->active = active;
            parts.stations = std::move(stationControl);
        }
        if (realIntakes) {
            parts.intakes = std::move(realIntakes);
        } else {
            auto recording = std::make_unique<RecordingIntakes>(calls);
            intakes = recording.get();
            // Copied here, so changes to intakeResults after open have no effect.
            intakes->startResults = intakeResults;
            parts.intakes = std::move(recording);
        }
        if (realPages)
            parts.pages = std::move(realPages);
        else
            parts.pages = std::make_unique<RecordingPageFactory>(calls);
        auto recordingDialogs = std::make_unique<RecordingDialogs>(calls);
        dialogs = recordingDialogs.get();
        parts.dialogs = std::move(recordingDialogs);
        parts.library = std::make_unique<RecordingLibraryCalls>(calls);
        parts.programFolder = path();
        parts.redrawMs = redrawMs;
        parts.allowTray = allowTray;
        window = std::make_unique<CRailviewDlg>(std::move(parts));
        window->Initialize();
        return *window;
    }

    // Counts whole entries only: "Connect 5" does not match "Connect 55".
    int count(const QString& call) const { return static_cast<int>(calls->count(call)); }

    CallList calls = NewCallList();
    // Taken by the next open in place of the recording one.
    std::unique_ptr<IStationControl> realStations;
    std::unique_ptr<IPageFactory> realPages;
    std::vector<int> active;
    std::vector<bool> intakeResults;
    int redrawMs = 2000;
    bool allowTray = true;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<ScopedPrompts> installed;
    RecordingStationControl* stations = nullptr;
    RecordingIntakes* intakes = nullptr;
    RecordingDialogs* dialogs = nullptr;
    std::unique_ptr<CRailviewDlg> window;
};
