/*
 * Builds the command bar and turns clicks into Command signals that carry a command number.
 * m_buttons ties each command to its label id, icon and QAction, and the lookups, the swap of Run
 * and Stop and the width fit all work from it. Init fills that list; before it runs the lookups
 * find nothing and the swaps do nothing. Run and Stop share the first entry, so the command is
 * read from the entry at the click, not fixed when the button is made.
 */
#include "app/BtnToolbar.h"

#include "app/AppText.h"
#include "app/MainCommands.h"
#include "common/LanguageManager.h"
#include "platform/GuardedCall.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>

namespace {

QIcon iconOf(const QString& name)
{
    return QIcon(QStringLiteral(":/icons/") + name);
}

} // namespace

CBtnToolbar::CBtnToolbar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("toolbar"));
    setMovable(false);
    setFloatable(false);
    setFocusPolicy(Qt::ClickFocus);
}

void CBtnToolbar::Init()
{
    m_pressedPage = -1;
    clear();
    m_buttons.clear();
    setIconSize(QSize(IconSize, IconSize));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_pages = new QActionGroup(this);
    m_pages->setExclusive(true);

    AddButton(CmdRun, kTextRunButton, QStringLiteral("run"), false);
    addSeparator();
    AddButton(CmdVxSetting, kTextVxSettingPage, QStringLiteral("setting"), true);
    AddButton(CmdVxMonitor, kTextVxMonitorPage, QStringLiteral("monitor"), true);
    AddButton(CmdStatistic, kTextStatisticPage, QStringLiteral("statistic"), true);
    addSeparator();
    AddButton(CmdSysSetting, 30953, QStringLiteral("syssetting"), false);
    AddButton(CmdClearOrders, 30959, QStringLiteral("clear"), false);
    AddButton(CmdVxTesting, 30961, QStringLiteral("testing"), false);
    AddButton(CmdBumpBarKey, 30960, QStringLiteral("bumpbar"), false);
    AddButton(CmdExit, 30958, QStringLiteral("exit"), false);
    AddButton(CmdAbout, 30956, QStringLiteral("about"), false);

    FitButtonWidth();
    AutoSize();
    // Hidden after the fit above, so that first measurement still counts its label; later fits
    // count it only while it is shown.
    Action(CmdBumpBarKey)->setVisible(false);
    if (const QFont* font = CLanguageManager::GetInstance().GetFont())
        setFont(*font);
}

void CBtnToolbar::AddButton(int command, int textId, const QString& icon, bool checkGroup)
{
    QAction* action = addAction(iconOf(icon), AppText(textId));
    action->setData(command);
    action->setObjectName(QString::number(command));
    if (checkGroup) {
        action->setCheckable(true);
        m_pages->addAction(action);
    }
    // The first button changes its command with Run and Stop.
    const std::size_t index = m_buttons.size();
    // The slot keeps the index, not a reference, since push_back may move the entries. It listens
    // to triggered, which setChecked does not emit, so CheckPageButton can press a button without
    // sending a command.
    connect(action, &QAction::triggered, this, [this, index] {
        // A click on a button counts as a click on the bar: it takes the keys.
        setFocus(Qt::MouseFocusReason);
        GuardedCall("Toolbar button", [&] { Q_EMIT Command(m_buttons[index].command); });
    });
    m_buttons.push_back({command, textId, icon, action});
}

// Null for a command that has no button now: CmdRun while Stop stands first, or the -1 of an unset
// m_pressedPage.
QAction* CBtnToolbar::Action(int command) const
{
    for (const Button& button : m_buttons) {
        if (button.command == command)
            return button.action;
    }
    return nullptr;
}

int CBtnToolbar::RunButtonCommand() const
{
    return m_buttons.empty() ? -1 : m_buttons.front().command;
}

void CBtnToolbar::SetFirstButton(int command, int textId, const QString& icon)
{
    if (m_buttons.empty())
        return;
    Button& first = m_buttons.front();
    first.command = command;
    first.label = textId;
    first.icon = icon;
    first.action->setIcon(iconOf(icon));
    first.action->setText(AppText(textId));
    first.action->setObjectName(QString::number(command));
}

void CBtnToolbar::SetStopButton()
{
    // A second call changes nothing, and neither does a call before Init, when the command reads
    // as -1.
    if (RunButtonCommand() == CmdRun)
        SetFirstButton(CmdStop, 30951, QStringLiteral("stop"));
}

void CBtnToolbar::SetRunButton()
{
    if (RunButtonCommand() == CmdStop)
        SetFirstButton(CmdRun, kTextRunButton, QStringLiteral("run"));
}

// With 1889 pressed, a call for 1890 releases 1889, presses 1890 and remembers 1890. A command
// without a button only releases the old page.
void CBtnToolbar::CheckPageButton(int command)
{
    if (QAction* last = Action(m_pressedPage))
        last->setChecked(false);
    if (QAction* action = Action(command))
        action->setChecked(true);
    m_pressedPage = command;
}

// Ten pixels of room, then the limits: a label of 30 gives 40 and so 56, one of 52 gives 62, one
// of 80 gives 90 and so 70.
int CBtnToolbar::ButtonWidthFor(int widestLabel)
{
    return std::clamp(widestLabel + 10, kMinButtonWidth, kMaxButtonWidth);
}

void CBtnToolbar::FitButtonWidth()
{
    if (m_buttons.empty())
        return;
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const Button& button : m_buttons) {
        if (button.action->isVisible())
            widest = std::max(widest, metrics.horizontalAdvance(button.action->text()));
    }
    const int width = ButtonWidthFor(widest);
    for (const Button& button : m_buttons) {
        if (QWidget* widget = widgetForAction(button.action)) {
            // Equal minimum and maximum fix the width, so the layout can neither stretch nor
            // shrink a button.
            widget->setMinimumWidth(width);
            widget->setMaximumWidth(width);
        }
    }
}

int CBtnToolbar::ButtonWidth() const
{
    QWidget* widget = m_buttons.empty() ? nullptr : widgetForAction(m_buttons.front().action);
    return widget ? widget->maximumWidth() : 0;
}

void CBtnToolbar::keyPressEvent(QKeyEvent* event)
{
    const auto both = Qt::ControlModifier | Qt::ShiftModifier;
    // The mask lets further modifiers through: Ctrl+Shift+Alt+B toggles the button too.
    if (event->key() == Qt::Key_B && (event->modifiers() & both) == both) {
        if (QAction* hidden = Action(CmdBumpBarKey))
            hidden->setVisible(!hidden->isVisible());
        event->accept();
        return;
    }
    QToolBar::keyPressEvent(event);
}

void CBtnToolbar::mousePressEvent(QMouseEvent* event)
{
    QToolBar::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
}

void CBtnToolbar::resizeEvent(QResizeEvent* event)
{
    QToolBar::resizeEvent(event);
    FitButtonWidth();
}
