#pragma once

#include "app/pages/AttrView.h"
#include "app/pages/ElementHitTest.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class CDemoPreview;
class LibraryCalls;

class QListWidget;
class QPushButton;
class QSplitter;

// The station setting page: the Default settings and the 200 stations of
// the settings file, the preview of the selected entry whose elements open
// their colour popup on a right-click, and the reset of a station to the
// Default settings.
class CVxDemoWnd : public QWidget, private IAttrViewOwner {
public:
    static constexpr int kDefaultEntryStation = -1;
    // The station list's width at the start, and how far the splitter may
    // move it either way, in pixels.
    static constexpr int kSplitterStart = 220;
    static constexpr int kSplitterRange = 100;

    explicit CVxDemoWnd(QWidget* parent);
    ~CVxDemoWnd() override;

    // Not owned; without it Change Setting does nothing.
    void SetLibrary(LibraryCalls* library) { m_library = library; }
    // Where the list and user-mode notices go; the top-level window when
    // none is set.
    void SetMessageWindow(QObject* window) { m_messageWindow = window; }

    // "VX#5:  192.168.0.15:8888", or "VX#12:" for a station without address.
    static QString FormatStationEntry(int station, const QString& address, const QString& port);
    void FillStationList();
    // The station of the selected entry; -1 for Default or none.
    int GetSelectedStation() const;
    void SelectStation(int station);
    // The selected station's address and port; false for the Default entry
    // and for a station without address.
    bool GetSelectedStationAddress(QString& address, int& port) const;
    // Rewrites the selected station with only its number, address and port,
    // after the user confirms.
    void OnUseDefaultSetting();
    // Opens the library's settings sheet of the selected entry; a saved
    // change reloads the preview and tells the main window what changed.
    void OnChangeSetting();
    // Shows the selected entry's layout with the demo orders.
    void OnStationSelected();

    CDemoPreview& Preview() { return *m_preview; }

    // The element at a cell of the preview in that user's part (-1 outside
    // it, 0 none), and the element and user a click there means.
    int HitTest(int column, int row, int user);
    CElementHitTest::Hit HitTestUsers(int column, int row);
    // A right-click on a preview cell opens the popup of the element there.
    void OnScreenRightClick(int column, int row);

    // Opens the colour popup of the element at the screen point; nothing
    // for type 0 or -1.
    void ShowAttributePopup(const QPoint& globalPoint, SettingUserIndex user, int type);
    void HideAttributePopup() override;
    // The popup's OK with a changed value: saved at once; a failed save is
    // shown and leaves the preview as it was.
    void SaveElementAttribute() override;
    CAttrView* AttributePopup() const { return m_popup; }

    QListWidget* StationList() const { return m_list; }
    QSplitter* Splitter() const { return m_splitter; }
    // Keeps the list's width within the splitter's range.
    void OnSplitterMoved(int position);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* m_list = nullptr;
    void Notify(int message, int wParam, int lParam);

    QSplitter* m_splitter = nullptr;
    QPushButton* m_useDefault = nullptr;
    QPushButton* m_change = nullptr;
    LibraryCalls* m_library = nullptr;
    CAttrView* m_popup = nullptr;
    QPointer<QObject> m_messageWindow;
    std::unique_ptr<CDemoPreview> m_preview;
};
