#pragma once

#include <QRegion>
#include <QString>
#include <QStringList>
#include <Qt>

class QLineEdit;
class QRect;
class QWidget;

// How the label check measures a text against its room and words what it
// finds cut, shared by the checks of each kind of control.

// A widget by its object name and class.
QString NameOf(const QWidget* widget);

// The text as drawn: a mnemonic's "&" is not shown.
QString ShownText(const QString& text, bool mnemonic);

// A text that needs more room than its control gives it ("wide", "high").
QString CutMessage(const QWidget* named, const QString& text, int needed, int room, const char* what = "wide");

// What the window shows of a widget, in the widget's coordinates: its
// rectangle clipped by each parent's, less the widgets stacked over it and
// the widgets it holds.
QRegion ShownRegion(const QWidget* widget);

// A text that fits its control may still be cut by the window: a parent
// that clips the control, or a widget over it. Where the text is drawn
// (textRect, in the widget's coordinates) is shown whole, or the offence,
// saying how much of the text is covered, named after named.
QString CutByWindow(const QWidget* widget, const QString& text, const QRect& textRect, const QWidget* named);

// The text's own rectangle, placed in room as the control aligns it.
QRect Placed(const QWidget* widget, Qt::Alignment alignment, int width, int height, const QRect& room);

void AddCut(QStringList& offenders, const QString& offence, const QString& suffix = {});

// A text in an edit: one alone, the edit of an editable drop list or the
// field of a spin box (named by the list or the spin box).
void CheckEditText(QLineEdit* edit, const QString& text, const QWidget* named, QStringList& offenders);
