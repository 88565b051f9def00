#pragma once

#include <QToolBar>

#include <vector>

class QAction;
class QActionGroup;

// The main window's command bar: large icons with their labels below, Run
// or Stop in the first place, the three page buttons as one check group,
// every button as wide as the widest label allows, and a hidden "Bump Bar
// Key" button that Ctrl+Shift+B shows once the bar has the focus.
class CBtnToolbar : public QToolBar {
    Q_OBJECT
public:
    static constexpr int IconSize = 32;
    static constexpr int kMinButtonWidth = 56;
    static constexpr int kMaxButtonWidth = 70;

    explicit CBtnToolbar(QWidget* parent = nullptr);

    void Init();
    void SetStopButton();
    void SetRunButton();
    // Releases the page button pressed last by the program and presses this.
    void CheckPageButton(int command);
    void FitButtonWidth();
    void AutoSize() { adjustSize(); }

    // The button of a command (1898 while it stands in place of Run).
    QAction* Action(int command) const;
    // The command the first button sends now.
    int RunButtonCommand() const;
    // Width in pixels for the widest visible label.
    static int ButtonWidthFor(int widestLabel);
    int ButtonWidth() const;

Q_SIGNALS:
    void Command(int command);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Button {
        int command;
        int label;
        QString icon;
        QAction* action;
    };
    void AddButton(int command, int label, const QString& icon, bool checkGroup);
    void SetFirstButton(int command, int label, const QString& icon);

    std::vector<Button> m_buttons;
    QActionGroup* m_pages = nullptr;
    int m_pressedPage = -1;
};
