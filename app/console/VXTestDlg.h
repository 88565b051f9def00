#pragma once

#include "common/VX256Attr.h"
#include "stations/SocketDlg.h"
#include "stations/VX7Socket.h"

#include <QDialog>
#include <QTimer>

#include <functional>

class CButtonST;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "VX Testing": a console on one display controller over a link of its own,
// apart from the station manager. A technician connects, sends single
// drawing commands (beep, box, text, colour chart, clear screen) and watches
// the names of the keys the controller reports.
class CVXTestDlg : public QDialog, public CSocketDlg {
    Q_OBJECT
public:
    static constexpr int kTimerMs = 500;
    static constexpr AttrWord kInitialAttribute = 0xD200;
    // Link states shown in the status line.
    static constexpr int kDisconnectedTextId = 30351;
    static constexpr int kErrorTextId = 30353;
    // Clear Screen: blanks over the whole 80 x 25 screen, foreground 31 on 0.
    static constexpr int kScreenColumns = 80;
    static constexpr int kScreenRows = 25;
    static constexpr AttrWord kClearAttribute = 31;
    static constexpr int kBeepLength = 3;
    static constexpr int kChartColumns = 18;
    static constexpr int kChartCellWidth = 4;
    static constexpr int kGreyRow = 13;
    static constexpr int kAttributePickerMode = 0;

    // The colour picker: (start attribute, mode) -> chosen attribute. The
    // settings library's picker unless set otherwise.
    using AttributeChooser = std::function<int(int attribute, int mode)>;

    explicit CVXTestDlg(QWidget* parent = nullptr);
    ~CVXTestDlg() override;

    // The station to test, before the dialog runs; an address that is not a
    // dotted IPv4 address is not taken, an empty port leaves "8888".
    void SetInitialAddress(const QString& address, const QString& port);
    void SetAttributeChooser(AttributeChooser chooser) { m_chooseAttribute = std::move(chooser); }

    // The buttons.
    void OnConnect();
    void OnDisconnect();
    void OnBeep();
    void OnAttribute();
    void OnDrawBox();
    void OnDisplayString();
    void OnColorCheck();
    void OnClearScreen();
    void OnTimer();

    // Focus leaving the fields: false (after a warning) for a text that is
    // not a plain non-negative number of at most nine digits.
    bool CheckNumericField(QLineEdit* field);
    void OnBeepCountKillFocus();
    void OnPortKillFocus();

    // The link's events.
    void OnLinkKey(int code, int make, CKeyboardStatus& keys) override;
    void OnLinkClose() override;
    void OnLinkConnect(CVX7Socket& link) override;

    QString GetStatusText() const;
    AttrWord GetAttribute() const;
    CVX7Socket& Link() { return m_link; }
    const QTimer& Timer() const { return m_timer; }

    // "a.b.c.d" with each part 0-255, normalised; empty for anything else.
    static QString DottedIPv4(const QString& text);
    static bool IsPlainNumber(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    struct BoxFields {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    void BuildControls();
    void InitDialog();
    QLineEdit* AddField(const QString& name, const QString& text);
    QPushButton* AddButton(const QString& name, int textId, void (CVXTestDlg::*handler)());
    BoxFields ReadBoxFields() const;
    void SetStatus(int textId);
    // A failed connect or a write that broke the link: closed, "Error".
    void ShowLinkFailure();
    void Warn();
    void PaintAttribute(AttrWord attribute);

    CVX7Socket m_link;
    QTimer m_timer;
    AttributeChooser m_chooseAttribute;
    bool m_warning = false;

    QLineEdit* m_address = nullptr;
    QLineEdit* m_port = nullptr;
    QLabel* m_status = nullptr;
    QLineEdit* m_beepCount = nullptr;
    QLineEdit* m_text = nullptr;
    QLineEdit* m_x = nullptr;
    QLineEdit* m_y = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    CButtonST* m_attribute = nullptr;
    QPlainTextEdit* m_keys = nullptr;
};
