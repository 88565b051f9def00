#include "ControlTexts.h"

#include "TextCut.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>

namespace {

// A spin box writes a value as its own text, which it keeps to itself.
template <typename Spin, typename Value>
class SpinText : public Spin {
public:
    static QString Of(const Spin& spin, Value value)
    {
        return spin.prefix() + (spin.*(&SpinText::textFromValue))(value) + spin.suffix();
    }
};

// The ends of a number's range as its field shows them: the minimum may
// show a word instead.
template <typename Value, typename Spin>
QStringList rangeEnds(const Spin& spin)
{
    const QString special = spin.specialValueText();
    return {special.isEmpty() ? SpinText<Spin, Value>::Of(spin, spin.minimum()) : special,
            SpinText<Spin, Value>::Of(spin, spin.maximum())};
}

// The user may step a number to any value of its range in the same field,
// so its widest text has to fit, not just the one shown now.
QStringList spinTexts(const QAbstractSpinBox& spin)
{
    QStringList texts{spin.text()};
    if (const auto* whole = qobject_cast<const QSpinBox*>(&spin))
        texts << rangeEnds<int>(*whole);
    else if (const auto* real = qobject_cast<const QDoubleSpinBox*>(&spin))
        texts << rangeEnds<double>(*real);
    return texts;
}

// A group box and a tab bar paint from options they keep to themselves.
class GroupOption : public QGroupBox {
public:
    static QStyleOptionGroupBox Of(const QGroupBox& box)
    {
        QStyleOptionGroupBox option;
        (box.*(&GroupOption::initStyleOption))(&option);
        return option;
    }
};

class TabOption : public QTabBar {
public:
    static QStyleOptionTab Of(const QTabBar& bar, int tab)
    {
        QStyleOptionTab option;
        (bar.*(&TabOption::initStyleOption))(&option, tab);
        return option;
    }
};

bool isVertical(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast || shape == QTabBar::TriangularWest
        || shape == QTabBar::TriangularEast;
}

} // namespace

void CheckSpinBox(QAbstractSpinBox* spin, QStringList& offenders)
{
    // The spin box shows its text in an edit of its own, set in the field
    // its style leaves beside the buttons and inside the frame.
    auto* field = spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (!spin->isVisible() || !field)
        return;
    QString widest;
    for (const QString& text : spinTexts(*spin))
        if (field->fontMetrics().horizontalAdvance(text) > field->fontMetrics().horizontalAdvance(widest))
            widest = text;
    CheckEditText(field, widest, spin, offenders);
}

void CheckGroupTitle(QGroupBox* box, QStringList& offenders)
{
    if (!box->isVisible() || box->title().isEmpty())
        return;
    const QStyleOptionGroupBox option = GroupOption::Of(*box);
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The style places the title's rectangle as wide as the title, wherever
    // it ends: the box paints no further than its own edge.
    QRect room(0, label.top(), box->width(), label.height());
    if (box->layoutDirection() == Qt::RightToLeft)
        room.setRight(label.right());
    else
        room.setLeft(label.left());
    const int needed = box->fontMetrics().horizontalAdvance(ShownText(box->title(), true));
    const QString kind = QStringLiteral(" (title)");
    if (needed > room.width())
        offenders << CutMessage(box, box->title(), needed, room.width()) + kind;
    else
        AddCut(offenders,
               CutByWindow(box, box->title(),
                           Placed(box, Qt::AlignLeft | Qt::AlignVCenter, needed, box->fontMetrics().height(), room),
                           box),
               kind);
}

void CheckTabs(QTabBar* bar, QStringList& offenders)
{
    if (!bar->isVisible())
        return;
    const QWidget* named = qobject_cast<QTabWidget*>(bar->parentWidget()) ? bar->parentWidget() : bar;
    const QString kind = QStringLiteral(" (tab)");
    for (int tab = 0; tab < bar->count(); ++tab) {
        const QString text = bar->tabText(tab);
        if (!bar->isTabVisible(tab) || text.isEmpty())
            continue;
        const QStyleOptionTab option = TabOption::Of(*bar, tab);
        const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
        const int needed = bar->fontMetrics().horizontalAdvance(ShownText(text, true));
        // A bar too narrow for its tabs elides their texts, or keeps them
        // whole and scrolls them past its edge and under its scroll
        // buttons: the reader sees a text cut either way.
        if (needed > room.width())
            offenders << CutMessage(named, text, needed, room.width()) + kind;
        // A side bar's text room is turned with its text; only a bar along
        // the top or bottom is set against what the window shows.
        else if (!isVertical(bar->shape()))
            AddCut(offenders,
                   CutByWindow(bar, text, Placed(bar, Qt::AlignCenter, needed, bar->fontMetrics().height(), room),
                               named),
                   kind);
    }
}
