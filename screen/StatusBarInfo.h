#pragma once

#include "platform/Synchronized.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

class CVXSetting;
class CVX7Socket;

// What a user's part of the status line shows; -1 shows nothing.
enum StatusBarState {
    StatusBarNone = -1,
    StatusBarNoOrder = 0,
    StatusBarPosInfo = 1,
    StatusBarOrderFocused = 2,
    StatusBarItemSelected = 3,
    StatusBarSummary = 4,
};

// A user's part of the controller's status line (row 255): the text of its
// state, an extra notice, the bump statistics and the hold count, split by
// bars, and on touch stations a picture of buttons or digits at its right
// end whose zones answer commands.
//
// Set on the user-interface thread and drawn on the status thread; the lock
// guards every field, and is not held while the link sends.
class CStatusBarInfo {
public:
    static constexpr int StateCount = 5;
    static constexpr int kButtonPictureWidth = 20;
    static constexpr int kDigitPictureWidth = 36;
    enum PictureMode { ButtonPicture = 0, DigitPicture = 1 };

    void LoadSettings(const CVXSetting& settings);

    void SetState(int state);
    int GetState() const;
    void SetHoldCount(int count);
    void SetBumpedInfo(int count, int seconds);
    // Shown after a blank; a change redraws the line and its picture.
    void SetExtraText(const QString& text);
    void SetButtonPicture(const QByteArray& picture);
    void SetDigitPicture(const QByteArray& picture);
    void SetPictureMode(int mode);
    void SetGeometry(int width, int leftColumn);
    void SetText(int state, const QString& text);
    void SetColors(int background, int foreground);
    void GetColors(int& background, int& foreground) const;
    void SetHoldMode(bool on);
    void SetNoPadding(bool on);
    void SetTouchPictures(bool on);
    void SetShowBumpStatistics(bool on);

    void Invalidate();
    void SetRedraw(bool on);
    bool IsTextDirty() const;
    bool IsPictureDirty() const;

    int GetPictureWidth() const;
    QByteArray GetPictureData() const;
    // -1 for a mode without a picture.
    int GetPictureSize() const;

    // The line and the columns of its bars.
    QString Compose(std::vector<quint16>* separators = nullptr) const;
    QString GetBumpedText() const;
    QString GetHoldText() const;

    void Draw(CVX7Socket* link);
    int HitTest(int column, int row) const;

private:
    // Everything the line shows, behind one lock; the draw takes what it
    // sends under it and sends without it.
    struct Fields {
        bool holdMode = false;
        int holdCount = 0;
        int state = StatusBarNoOrder;
        std::array<QString, StateCount> texts;
        int background = 0;
        int foreground = 0;
        int width = 0;
        int leftColumn = 0;
        bool pictureDirty = true;
        bool textDirty = true;
        QByteArray buttonPicture;
        QByteArray digitPicture;
        bool noPadding = false;
        int pictureMode = ButtonPicture;
        bool touchPictures = true;
        QString extraText;
        bool showBumpStatistics = false;
        int bumpedCount = 0;
        int bumpedSeconds = 0;

        int PictureWidth() const;
        const QByteArray* Picture() const;
        QString BumpedText() const;
        QString HoldText() const;
        // The line and the columns of its bars.
        QString Compose(std::vector<quint16>& separators) const;
    };

    int HitTestButtons(int column, int end) const;
    int HitTestDigits(int column, int end) const;

    // Every field of the line.
    Synchronized<Fields> m_fields;
};
