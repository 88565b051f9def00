#pragma once

#include "platform/Synchronized.h"
#include "screen/KDSRect.h"

#include <QString>
#include <QStringList>

class CVX7Socket;

// What a station dialog asks; the answering commands read it back.
enum KDSDialogType {
    DialogUnpaidBump = 0,
    DialogOutstandingBump = 1,
    DialogStatusChoice = 2,
    DialogMessage = 3,
    DialogPark = 4,
};

// The question or message box of a user view: a frame with its title on
// the top border, the lines, and a prompt naming the answering keys. It
// measures, draws and hit-tests itself; the user view fills it and places it.
//
// Filled on the user-interface thread and drawn on the status thread, so
// every field sits behind one lock; the draw sends a copy taken under it.
class CKDSDialog {
public:
    static constexpr int Attribute = 0xD400;
    // Touch answers, as key commands.
    static constexpr int kHitYes = 52, kHitNo = 53, kHitStatus = 54;
    static constexpr int kYesZoneWidth = 7, kNoZoneWidth = 6;

    void ClearLines();
    // Does not arm a redraw: only a new question does.
    void AddLine(const QString& text);
    void SetLines(const QStringList& lines);
    void SetTitle(const QString& title);
    void SetKeyNames(const QString& yesName, const QString& noName);
    void SetOrderId(const QString& id);
    QString GetOrderId() const;

    void SetTypeUnpaidBump() { SetType(DialogUnpaidBump); }
    void SetTypeOutstandingBump() { SetType(DialogOutstandingBump); }
    void SetTypeStatusChoice() { SetType(DialogStatusChoice); }
    void SetTypeMessage() { SetType(DialogMessage); }
    void SetTypePark() { SetType(DialogPark); }
    bool IsTypeUnpaidBump() const { return GetType() == DialogUnpaidBump; }
    bool IsTypeOutstandingBump() const { return GetType() == DialogOutstandingBump; }
    bool IsTypeStatusChoice() const { return GetType() == DialogStatusChoice; }
    bool IsTypePark() const { return GetType() == DialogPark; }
    int GetType() const;

    void SetPosition(int column, int row);
    QString GetPromptText() const;
    int GetWidth() const;
    int GetHeight() const;
    // Column, row, column + width, row + height.
    KDSRect GetRect() const;
    bool IsRedrawPending() const;

    // Draws once per question; a question whose sends failed stays armed.
    int Draw(CVX7Socket* link);
    int HitTest(int column, int row) const;

private:
    struct Content {
        QStringList lines;
        QString title;
        QString yesName;
        QString noName;
        int column = 0;
        int row = 0;
        int type = DialogUnpaidBump;

        QString Prompt() const;
        int Width() const;
        int Height() const;
        KDSRect Rect() const;
    };
    struct PromptPlace {
        int column = 0;
        int row = 0;
    };

    void SetType(int type);
    // Every part of the box; false at the first send that failed.
    static bool Send(CVX7Socket* link, const Content& content, PromptPlace& prompt);

    // Everything the draw sends and the hit test reads, behind one lock.
    struct State {
        Content content;
        QString orderId;
        bool redraw = false;
        // Counts questions, so a draw of an old one leaves a new one armed.
        unsigned question = 0;
        PromptPlace prompt;
    };

    static int HitTestLocked(const State& s, int column, int row);

    // Every field of the box.
    Synchronized<State> m_state;
};
