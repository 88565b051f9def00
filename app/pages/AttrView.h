#pragma once

#include "common/SettingUserIndex.h"
#include "common/VX256Attr.h"

#include <QPointer>
#include <QWidget>

#include <array>

class CButtonST;
class LibraryCalls;
class QLabel;

// Who hears the attribute popup's requests: the layout designer.
class IAttrViewOwner {
public:
    virtual ~IAttrViewOwner() = default;
    // An attribute changed; the owner reads all values from the popup.
    virtual void SaveElementAttribute() = 0;
    virtual void HideAttributePopup() = 0;
};

// The small popup over a right-clicked element of the designer's preview:
// the element's name and its colour attribute (the order timer's three
// alert attributes), each a button in the attribute's colours that opens
// the colour picker.
//
// A frameless tool window, not a popup: a popup would close as soon as the
// modal picker opens. Each value is kept as its attribute word; the button's
// colours only show it, since several palette indexes render alike and
// would read back as another index.
class CAttrView : public QWidget {
public:
    static constexpr int kOrderTimerElement = 9;
    static constexpr int kAttributeCount = 3;

    CAttrView(QWidget* parent, LibraryCalls& library);

    void SetOwner(IAttrViewOwner* owner) { m_owner = owner; }
    void SetElementType(int type);
    int GetElementType() const { return m_elementType; }
    void SetUser(SettingUserIndex user) { m_user = user; }
    SettingUserIndex GetUser() const { return m_user; }
    // The value the popup opens with; -1 marks attributes 2 and 3 absent.
    void SetAttr1(int value) { SetAttr(0, value); }
    void SetAttr2(int value) { SetAttr(1, value); }
    void SetAttr3(int value) { SetAttr(2, value); }
    int GetAttr1() const { return m_current[0]; }
    int GetAttr2() const { return m_current[1]; }
    int GetAttr3() const { return m_current[2]; }
    void SetCaption(const QString& text);
    QString GetCaption() const;

    // Runs the colour picker for attribute index 0-2.
    void PickAttr(int index);
    // Reports every changed attribute, then hides.
    void OnOK();
    void OnCancel();
    // The focus went to next; a window outside the popup hides it.
    void OnKillFocus(QWidget* next);
    void OnButtonKillFocus(QWidget* next);
    bool IsOwnWindow(const QWidget* window) const;

    CButtonST* AttributeButton(int index) const { return m_attributes[index]; }
    CButtonST* OkButton() const { return m_ok; }
    CButtonST* CloseButton() const { return m_close; }

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetAttr(int index, int value);
    void Paint(int index);
    void LayOut();
    CButtonST* MakeButton(const QString& text);

    LibraryCalls& m_library;
    IAttrViewOwner* m_owner = nullptr;
    CButtonST* m_close = nullptr;
    QLabel* m_caption = nullptr;
    CButtonST* m_ok = nullptr;
    std::array<CButtonST*, kAttributeCount> m_attributes{};
    std::array<int, kAttributeCount> m_initial{0, -1, -1};
    std::array<int, kAttributeCount> m_current{0, -1, -1};
    int m_elementType = -1;
    SettingUserIndex m_user{};
    bool m_pickerOpen = false;
};
