#pragma once

#include "widgets/DialogParts.h"

#include <QRect>
#include <QWidget>

#include <functional>

class CSysSetting;
class QLineEdit;

// A page of the system settings sheet. It loads its values from the
// settings object the first time it is shown, and only a page that was
// shown writes them back on OK.
class CSysPropPage : public QWidget {
    Q_OBJECT
public:
    explicit CSysPropPage(int templateId, QWidget* parent = nullptr);

    void SetSetting(CSysSetting* setting) { m_setting = setting; }
    // Loads and translates the page once.
    void EnsureInitialized();
    bool IsOpened() const { return m_opened; }
    // False, after a warning, when a value cannot be stored; OK then stores
    // nothing.
    virtual bool Validate() { return true; }
    // Writes the page's values into the settings object.
    virtual void OnOK() = 0;

    // A control named by its control id.
    template <typename Control>
    static Control* Named(Control* control, int id)
    {
        DialogParts::Place(control, id, QRect());
        return control;
    }

protected:
    virtual void OnInitPage() = 0;
    CSysSetting* Setting() const { return m_setting; }
    // The "Please input a valid numeric string." warning; the field keeps
    // its text.
    static void WarnNumber(QLineEdit* field);
    // A check when a field is left: the warning box it may show takes the
    // focus once more, which must not check again.
    void CheckOnLeave(const char* where, const std::function<void()>& check);

private:
    CSysSetting* m_setting = nullptr;
    bool m_opened = false;
    bool m_checking = false;
};
