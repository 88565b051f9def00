#pragma once

#include "common/SettingUserIndex.h"
#include "platform/Synchronized.h"
#include "stations/VX7Keyboard.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

class CVXSetting;
class CVX7Socket;

// The user screen's picture view: the controller shows build cards of an
// item, or a kitchen node's station pictures, itself; this window tells it
// which files to show and which keys page and end the view, frames the
// file names on the screen for item cards and names the keys on the status
// row. Each opening is sent once, with the next drawing pass.
//
// Filled, opened and closed on the user-interface thread, drawn on the
// status thread; the lock keeps the list and flags whole for the draw.
class CBuildCardWin {
public:
    enum Mode { StationPictures = 0, ItemCards = 1 };
    enum DeviceKind { FirstModel = 0, KitchenNode = 1, SecondModel = 2 };
    static constexpr quint16 kFrameAttribute = 0xD700;
    static constexpr int kFrameColumn = 23, kFrameRow = 5, kFrameWidth = 33, kFrameHeight = 14;
    static constexpr int kNamesPerColumn = 12;
    static constexpr int kMaxListBytes = 2048;
    static constexpr int kMaxHelpBytes = 255;

    // Asks for the PC's first address once.
    CBuildCardWin();

    void LoadSettings(const CVXSetting& settings, SettingUserIndex user);

    void ClearFiles();
    void AddFile(const QString& name);
    void SetItemName(const QString& name);
    QStringList GetFiles() const;
    QString GetItemName() const;

    // Item cards or station pictures; a kitchen node reads its share folders.
    void Open(int mode);
    void Close();
    bool IsShown() const;
    void SetShown(bool shown);
    int GetMode() const;
    int GetDeviceType() const;
    QString GetPcAddress() const;

    // Sends an opened window once: frame, key help, pictures.
    void Draw(CVX7Socket* link);

    // The readable names of the keys.
    QString GetNextKeyName() const;
    QString GetPrevKeyName() const;
    QString GetExitKeyName() const;
    // The help line's bytes, 0x10 and 0x11 standing for the arrows.
    QByteArray BuildKeyHelpLine() const;
    // The files the controller is to show, as the show-picture command
    // carries them: the last 0x0D left off. Empty when nothing fits.
    QByteArray BuildPictureList() const;

private:
    // What one opening sends; the draw takes a copy, so the lock is not held
    // while the link retries.
    struct Fields {
        CVX7Keyboard keyboard;
        int cardTimeout = 5;
        QString prevKey;
        QString nextKey;
        std::array<QString, 2> exitKeys;
        QStringList files;
        QString itemName;
        bool shown = false;
        int keyboardType = 0;
        int deviceType = FirstModel;
        QString pcAddress;
        QString buildCardFolder;
        QString pictureFolder;
        int mode = StationPictures;
        // The key help stands on the status bar's row, so it takes its colours.
        int helpBackground = 0;
        int helpForeground = 0;
    };

    static void DrawPictureFrame(CVX7Socket* link, const Fields& f);
    static void DrawKeyHelp(CVX7Socket* link, const Fields& f);
    static void SendPictures(CVX7Socket* link, const Fields& f);
    static QByteArray KeyHelpLine(const Fields& f);
    static QByteArray PictureList(const Fields& f);
    static int FirstKeyCode(const QString& assignment);

    // Every field of the window.
    Synchronized<Fields> m_fields;
};

// The controller frame that hides a shown picture.
QByteArray BuildHidePictureFrame();

// The share name a controller reaches a folder setting by: its last
// component, or the setting itself when it is a plain name.
QString ShareNameOf(const QString& folderSetting);
