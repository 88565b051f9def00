#pragma once

#include <QString>
#include <QWidget>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

class QFormLayout;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;

// Arranges controls that were made and named by their control ids into
// group boxes and forms. Captions carry a language text id where the table
// has one (the translator then shows it) and their English text otherwise;
// they are always plain text, so a tag in a caption shows as written.
class CDialogLayout {
public:
    explicit CDialogLayout(QWidget& dialog) : m_dialog(dialog) {}

    // The dialog's control named by id; a missing control is a build fault.
    template <typename Widget = QWidget>
    Widget* Find(int id) const
    {
        auto* control = qobject_cast<Widget*>(FindWidget(id));
        if (!control)
            throw std::logic_error("dialog layout: no control " + std::to_string(id));
        return control;
    }

    // textId 0: no language text, the English one stands.
    static QLabel* Caption(int textId, const QString& english, QWidget* buddy = nullptr);
    static QGroupBox* Group(int textId, const QString& english, QLayout* inner);
    // Label and control on one row of a form.
    static void Row(QFormLayout* form, int textId, const QString& english, QWidget* field);
    static void Row(QFormLayout* form, int textId, const QString& english, QLayout* field);
    // Controls side by side, packed to the left.
    static QHBoxLayout* Line(std::initializer_list<QWidget*> widgets);
    static QFormLayout* NewForm();
    // An edit at least wide enough to show text whole.
    static void WidenFor(QLineEdit* edit, const QString& text);
    // A grid whose first row holds the column headings (an empty text leaves
    // the column without one); it carries kHeadedColumns, so that a check of
    // the labels can tell its headings from a grid's first row.
    static constexpr const char* kHeadedColumns = "headedColumns";
    static QGridLayout* NewTable(std::initializer_list<std::pair<int, QString>> headings);

    // Lays the dialog out: the widgets on top (the hidden ones take no
    // room), then the columns of groups side by side, each packed upwards.
    void Columns(std::initializer_list<QWidget*> top, const std::vector<std::vector<QWidget*>>& columns) const;

private:
    QWidget* FindWidget(int id) const;

    QWidget& m_dialog;
};
