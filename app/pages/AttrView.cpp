/*
 * Shows one to three colour attributes as buttons, lets the user change them through the library's
 * picker and tells the owner what to save. The caller sets the element type and the start values;
 * a pick changes only the current value, and OK compares current with start and calls the owner
 * for each difference. The owner then reads the values back through the getters. Focus changes run
 * through one check that asks the owner to hide the popup once the focus is outside it, except
 * while the picker is open.
 */
#include "app/pages/AttrView.h"

#include "app/LibraryCalls.h"
#include "platform/GuardedCall.h"
#include "widgets/ButtonST.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>

namespace {

// The popup's size and its corner buttons', in pixels.
constexpr QSize PopupSize(164, 46);
constexpr QSize CornerButtonSize(23, 16);
constexpr int kPickBothColours = 0;

} // namespace

CAttrView::CAttrView(QWidget* parent, LibraryCalls& library)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_library(library)
{
    setFocusPolicy(Qt::StrongFocus);
    // Sizing a widget that is still hidden only leaves a resize event pending, so LayOut, which
    // uses every button, does not run before they exist.
    setFixedSize(PopupSize);
    m_close = MakeButton(QStringLiteral("X"));
    m_caption = new QLabel(this);
    m_caption->setAlignment(Qt::AlignCenter);
    m_ok = MakeButton(QStringLiteral("OK"));
    m_attributes = {MakeButton(QStringLiteral("Attribute")), MakeButton(QStringLiteral("Alert2")),
                    MakeButton(QStringLiteral("Alert3"))};
    connect(m_close, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { GuardedCall("Attribute popup OK", [this] { OnOK(); }); });
    for (int index = 0; index < kAttributeCount; ++index)
        connect(m_attributes[index], &QPushButton::clicked, this,
                [this, index] { GuardedCall("Attribute pick", [this, index] { PickAttr(index); }); });
    for (int index = 0; index < kAttributeCount; ++index)
        Paint(index);
    // This runs the first LayOut, so it must come after the caption and all buttons are made.
    SetElementType(-1);
}

CButtonST* CAttrView::MakeButton(const QString& text)
{
    auto* button = new CButtonST(this);
    button->setText(text);
    connect(button, &CButtonST::focusLeft, this, [this](QWidget* next) { OnButtonKillFocus(next); });
    return button;
}

void CAttrView::SetElementType(int type)
{
    m_elementType = type;
    LayOut();
}

void CAttrView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

// With the 164 by 46 popup the caption gets 164 - 2 * 23 = 118 pixels and the attribute buttons
// the 30 below the corner row. For the timer a third is 54, so the buttons start at 0, 55 and 110
// and end exactly at 164, with one pixel between them.
void CAttrView::LayOut()
{
    m_close->setGeometry(QRect(QPoint(0, 0), CornerButtonSize));
    m_ok->setGeometry(QRect(QPoint(width() - CornerButtonSize.width(), 0), CornerButtonSize));
    m_caption->setGeometry(CornerButtonSize.width(), 0, width() - 2 * CornerButtonSize.width(),
                           CornerButtonSize.height());
    const int top = CornerButtonSize.height();
    const int height = this->height() - top;
    const bool timer = m_elementType == kOrderTimerElement;
    if (timer) {
        const int third = width() / 3;
        for (int index = 0; index < kAttributeCount; ++index)
            m_attributes[index]->setGeometry(index * (third + 1), top, third, height);
        m_attributes[0]->setText(QStringLiteral("Alert1"));
    } else {
        m_attributes[0]->setGeometry(0, top, width(), height);
        m_attributes[0]->setText(QStringLiteral("Attribute"));
    }
    m_attributes[1]->setVisible(timer);
    m_attributes[2]->setVisible(timer);
}

// Start and current value are set together, so a freshly loaded attribute counts as unchanged
// until a pick.
void CAttrView::SetAttr(int index, int value)
{
    m_initial[index] = value;
    m_current[index] = value;
    Paint(index);
}

void CAttrView::Paint(int index)
{
    // An absent attribute holds -1, which is no attribute word; it is painted as 0 while m_current
    // keeps the -1.
    const auto attr = static_cast<AttrWord>(std::max(m_current[index], 0));
    m_attributes[index]->SetColor(CButtonST::BackAll, CVX256Attr::GetBackRGB(attr));
    m_attributes[index]->SetColor(CButtonST::ForeAll, CVX256Attr::GetForeRGB(attr));
}

void CAttrView::SetCaption(const QString& text)
{
    m_caption->setText(text);
}

QString CAttrView::GetCaption() const
{
    return m_caption->text();
}

void CAttrView::PickAttr(int index)
{
    // The focus moving into the picker must not hide the popup.
    m_pickerOpen = true;
    const int start = m_initial[index] != 0 ? m_initial[index] : m_current[index];
    const int picked = m_library.AttributeDlg(start, kPickBothColours);
    m_pickerOpen = false;
    if (picked == start)
        return;
    m_current[index] = picked;
    Paint(index);
}

// The owner is called once per changed attribute, so three changed timer alerts give three calls.
// Attribute 1 always takes part; 2 and 3 are passed over when they started as -1. The start values
// are not moved up here, so SetAttr must run before the popup is used again, or the same changes
// are reported once more.
void CAttrView::OnOK()
{
    for (int index = 0; index < kAttributeCount; ++index) {
        const bool present = index == 0 || m_initial[index] != -1;
        if (present && m_current[index] != m_initial[index] && m_owner)
            m_owner->SaveElementAttribute();
    }
    hide();
}

// Picked values stay in m_current and the getters still return them; only the next SetAttr
// replaces them.
void CAttrView::OnCancel()
{
    hide();
}

// A null window, as when no widget has the focus, matches nothing here and so counts as outside.
bool CAttrView::IsOwnWindow(const QWidget* window) const
{
    if (window == this || window == m_close || window == m_ok)
        return true;
    return std::find(m_attributes.begin(), m_attributes.end(), window) != m_attributes.end();
}

void CAttrView::OnKillFocus(QWidget* next)
{
    if (!IsOwnWindow(next) && m_owner)
        m_owner->HideAttributePopup();
}

// Opening the picker takes the focus from the clicked button; m_pickerOpen keeps that from
// reaching the owner as a request to hide.
void CAttrView::OnButtonKillFocus(QWidget* next)
{
    if (!m_pickerOpen)
        OnKillFocus(next);
}

void CAttrView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // A QFocusEvent does not name the widget that gains the focus, so the application is asked for
    // it.
    OnKillFocus(QApplication::focusWidget());
}
