#pragma once

#include <QRect>
#include <initializer_list>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

// Builds dialogs the way their templates describe them: each control named
// by its control id (its object name, and the text id the translator looks
// up), placed at a fixed rectangle.
class DialogParts {
public:
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;

    // An empty rectangle leaves the geometry alone.
    static void Place(QWidget* control, int id, const QRect& rect);
    // OK (the default button, accepting) and Cancel (rejecting), named "1"
    // and "2"; the toolkit's own words, not table texts.
    static void AddOkCancel(QDialog* dialog, const QRect& ok, const QRect& cancel);
    static QPushButton* AddButton(QDialog* dialog, int id, const QString& text, const QRect& rect);

    // After translation: a placed control grows to the right to show its
    // whole text.
    static void FitWidth(QWidget* control);
    // Captions left of their buddies, one column: all grow to the widest
    // text, and a buddy the column would reach moves right of it.
    static void FitCaptions(std::initializer_list<QLabel*> captions);
};
