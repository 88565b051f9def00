#include "TextCut.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

namespace {

// The widgets stacked over a widget or over one of its holders (a later
// child of the same parent, or one raised above it), in the widget's
// coordinates. Each covers what it lies on whether it paints there or not:
// a caption or an edit over another control's text hides it as surely as an
// opaque panel.
QRegion coveredByWidgetsAbove(const QWidget* widget)
{
    QRegion covered;
    for (const QWidget* below = widget; !below->isWindow() && below->parentWidget(); below = below->parentWidget()) {
        const QWidget* parent = below->parentWidget();
        bool above = false;
        for (const QObject* child : parent->children()) {
            const auto* sibling = qobject_cast<const QWidget*>(child);
            if (child == below)
                above = true;
            else if (above && sibling && sibling->isVisible() && !sibling->isWindow())
                covered += QRect(widget->mapFrom(parent, sibling->pos()), sibling->size());
        }
    }
    return covered;
}

// The lines of the text (its columns, or its rows) that are hidden from
// end to end.
int wholeLinesHidden(const QRegion& hidden, const QRect& text, Qt::Orientation lines)
{
    const bool columns = lines == Qt::Vertical;
    const int count = columns ? text.width() : text.height();
    int whole = 0;
    for (int i = 0; i < count; ++i) {
        const QRect line = columns ? QRect(text.left() + i, text.top(), 1, text.height())
                                   : QRect(text.left(), text.top() + i, text.width(), 1);
        if ((QRegion(line) - hidden).isEmpty())
            ++whole;
    }
    return whole;
}

// How much of the text is covered, told along the side the cover cuts: a
// cover over its whole height takes part of its width, one over its whole
// width part of its height; a patch that spans neither takes some of both.
QString coveredPart(const QRegion& hidden, const QRect& text)
{
    const int columns = wholeLinesHidden(hidden, text, Qt::Vertical);
    const int rows = wholeLinesHidden(hidden, text, Qt::Horizontal);
    const auto width = [&](int covered) {
        return QStringLiteral("%1 of %2 px of its width").arg(covered).arg(text.width());
    };
    const auto height = [&](int covered) {
        return QStringLiteral("%1 of %2 px of its height").arg(covered).arg(text.height());
    };
    if (columns == text.width() || (columns > 0 && rows == 0))
        return width(columns);
    if (rows > 0 && columns == 0)
        return height(rows);
    const QRect patch = hidden.boundingRect();
    return width(columns > 0 ? columns : patch.width()) + QStringLiteral(" and ")
        + height(rows > 0 ? rows : patch.height());
}

} // namespace

QString NameOf(const QWidget* widget)
{
    const QString name = widget->objectName();
    return QStringLiteral("%1 (%2)").arg(name.isEmpty() ? QStringLiteral("unnamed") : name,
                                         QString::fromLatin1(widget->metaObject()->className()));
}

QString ShownText(const QString& text, bool mnemonic)
{
    if (!mnemonic)
        return text;
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == '&' && i + 1 < text.size())
            ++i;
        shown += text.at(i);
    }
    return shown;
}

QString CutMessage(const QWidget* named, const QString& text, int needed, int room, const char* what)
{
    return NameOf(named)
        + QStringLiteral(" \"%1\": %2 px %3, its text needs %4").arg(text).arg(room).arg(what).arg(needed);
}

QRegion ShownRegion(const QWidget* widget)
{
    // A grid's cell widgets stand over its cells.
    QRegion region = widget->visibleRegion() - coveredByWidgetsAbove(widget);
    for (const QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !child->isWindow())
            region -= child->geometry();
    return region;
}

QString CutByWindow(const QWidget* widget, const QString& text, const QRect& textRect, const QWidget* named)
{
    const QRegion hidden = QRegion(textRect) - ShownRegion(widget);
    if (hidden.isEmpty())
        return {};
    return NameOf(named) + QStringLiteral(" \"%1\": %2 covered").arg(text, coveredPart(hidden, textRect));
}

QRect Placed(const QWidget* widget, Qt::Alignment alignment, int width, int height, const QRect& room)
{
    return QStyle::alignedRect(widget->layoutDirection(), alignment, QSize(width, std::min(height, room.height())),
                               room);
}

void AddCut(QStringList& offenders, const QString& offence, const QString& suffix)
{
    if (!offence.isEmpty())
        offenders << offence + suffix;
}

void CheckEditText(QLineEdit* edit, const QString& text, const QWidget* named, QStringList& offenders)
{
    if (!edit->isVisible() || text.isEmpty() || edit->echoMode() != QLineEdit::Normal)
        return;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.state |= QStyle::State_Sunken;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    // The edit keeps 2 pixels free on either side of its text.
    room = room.marginsRemoved(edit->textMargins()).adjusted(2, 0, -2, 0);
    const int needed = edit->fontMetrics().horizontalAdvance(text);
    if (needed > room.width())
        offenders << CutMessage(named, text, needed, room.width());
    else
        AddCut(offenders, CutByWindow(edit, text,
                                      Placed(edit, edit->alignment(), needed, edit->fontMetrics().height(), room),
                                      named));
}
