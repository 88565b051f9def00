/*
 * Drives the colour attribute popup with no real picker dialog and no page behind it: a scripted
 * picker supplies the colour words, and a recording owner counts the save and hide calls. A test
 * sets the element type and the words, picks through PickAttr or a button click, confirms with
 * OnOK, then compares the words, the counts and what the picker was asked. The cases cover the
 * layout, changed against unchanged values, and the focus changes that close the popup.
 */
#include "app/LibraryCalls.h"
#include "app/pages/AttrView.h"
#include "widgets/ButtonST.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <deque>

namespace {

// A colour picker answering from a script; cancelled (the start value back)
// once the script is used up.
class ScriptedPicker : public LibraryCalls {
public:
    // The arguments are recorded before the script is looked at, so a cancelled pick shows up in
    // starts and modes too.
    int AttributeDlg(int attr, int mode) override
    {
        starts.push_back(attr);
        modes.push_back(mode);
        if (answers.empty())
            return attr;
        const int next = answers.front();
        answers.pop_front();
        return next;
    }
    int ChangeBumpSetting() override { return 0; }
    int ChangeKsNormalSetting(int, int*, int*) override { return 0; }

    std::deque<int> answers;
    std::vector<int> starts;
    std::vector<int> modes;
};

class RecordingOwner : public IAttrViewOwner {
public:
    void SaveElementAttribute() override { ++saves; }
    void HideAttributePopup() override { ++hides; }
    int saves = 0;
    int hides = 0;
};

class AttrViewTest : public ::testing::Test {
protected:
    AttrViewTest()
        : view(&parent, picker)
    {
        view.SetOwner(&owner);
    }

    // An alert word of -1 stands for an alert that the timer does not have.
    void OpenTimer(int attr1, int attr2, int attr3)
    {
        view.SetElementType(CAttrView::kOrderTimerElement);
        view.SetAttr1(attr1);
        view.SetAttr2(attr2);
        view.SetAttr3(attr3);
        view.SetCaption(QStringLiteral("Order Timer"));
    }

    // The view's constructor takes the parent and the picker, so they are declared before it;
    // destruction runs in reverse, and the view goes first.
    QWidget parent;
    ScriptedPicker picker;
    RecordingOwner owner;
    CAttrView view;
};

TEST_F(AttrViewTest, OneAttributeButtonOrThreeForTheTimer)
{
    view.SetElementType(11);
    EXPECT_EQ(view.AttributeButton(0)->text(), "Attribute");
    EXPECT_EQ(view.AttributeButton(0)->width(), view.width());
    EXPECT_TRUE(view.AttributeButton(1)->isHidden());
    EXPECT_TRUE(view.AttributeButton(2)->isHidden());

    OpenTimer(0x1234, 0x2345, 0x3456);
    // Integer division: a view 300 wide gives 100, so the second button must start at 101 and the
    // third at 202.
    const int third = view.width() / 3;
    EXPECT_EQ(view.AttributeButton(0)->text(), "Alert1");
    EXPECT_EQ(view.AttributeButton(2)->text(), "Alert3");
    EXPECT_FALSE(view.AttributeButton(1)->isHidden());
    EXPECT_EQ(view.AttributeButton(1)->x(), third + 1);
    EXPECT_EQ(view.AttributeButton(2)->x(), 2 * (third + 1));
    EXPECT_EQ(view.AttributeButton(0)->y(), view.CloseButton()->height());
}

TEST_F(AttrViewTest, PickedValueIsKeptAsTheWordAndSavedOnOk)
{
    // 216 and 255 both render black: read back from the colours, an
    // untouched value would come back as another index.
    view.SetElementType(11);
    // The low byte 0xD8 is 216 and the high byte 0xFF is 255, the two indexes that look alike.
    view.SetAttr1(0xFFD8);
    view.OnOK();
    EXPECT_EQ(owner.saves, 0);
    EXPECT_EQ(view.GetAttr1(), 0xFFD8);

    picker.answers = {0x0F01};
    view.AttributeButton(0)->click();
    EXPECT_EQ(view.GetAttr1(), 0x0F01);
    EXPECT_EQ(view.AttributeButton(0)->GetColor(CButtonST::BackAll), CVX256Attr::GetBackRGB(0x0F01));
    EXPECT_EQ(picker.modes, std::vector<int>{0});
    view.OnOK();
    EXPECT_EQ(owner.saves, 1);
    EXPECT_TRUE(view.isHidden());
}

TEST_F(AttrViewTest, CancelledPickerChangesNothingAndEveryPickStartsFromTheOpeningValue)
{
    view.SetElementType(11);
    view.SetAttr1(0x1234);
    picker.answers = {0x4321};
    view.PickAttr(0);
    view.PickAttr(0); // cancelled
    // The cancelled pick answers with its start value 0x1234 while the view already holds 0x4321.
    // That answer must count as no change, or the first pick would be undone.
    EXPECT_EQ(view.GetAttr1(), 0x4321);
    EXPECT_EQ(picker.starts, (std::vector<int>{0x1234, 0x1234}));

    // A popup opened on 0 starts from what the button shows now.
    view.SetAttr1(0);
    picker.answers = {0x0505};
    view.PickAttr(0);
    view.PickAttr(0);
    EXPECT_EQ(picker.starts.back(), 0x0505);
}

TEST_F(AttrViewTest, TheTimerSendsOneSaveForEachChangedAlert)
{
    struct Case {
        const char* name;
        std::vector<int> changed;
        int saves;
    };
    const std::vector<Case> cases = {
        {"none", {}, 0},
        {"second only", {1}, 1},
        {"all three", {0, 1, 2}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one owner and one view, so the count starts afresh and OpenTimer
        // replaces the words picked in the case before.
        owner.saves = 0;
        OpenTimer(0x1111, 0x2222, 0x3333);
        for (int index : c.changed) {
            // 0x0100 to 0x0102 all differ from the opening words, so each pick is a real change.
            picker.answers = {0x0100 + index};
            view.PickAttr(index);
        }
        view.OnOK();
        EXPECT_EQ(owner.saves, c.saves);
    }

    // Absent alerts are never reported.
    owner.saves = 0;
    OpenTimer(0x1111, -1, -1);
    view.OnOK();
    EXPECT_EQ(owner.saves, 0);
}

TEST_F(AttrViewTest, OnlyFocusLeavingThePopupHidesIt)
{
    QLineEdit elsewhere(&parent);
    // The argument is the widget that receives the focus; the popup's own buttons and the popup
    // itself count as inside.
    view.OnButtonKillFocus(view.OkButton());
    view.OnButtonKillFocus(view.AttributeButton(2));
    view.OnKillFocus(&view);
    EXPECT_EQ(owner.hides, 0);

    view.OnButtonKillFocus(&elsewhere);
    EXPECT_EQ(owner.hides, 1);
    // Null means that no widget of the application receives the focus, which counts as leaving
    // too.
    view.OnKillFocus(nullptr);
    EXPECT_EQ(owner.hides, 2);
}

TEST_F(AttrViewTest, TheOpenPickerKeepsThePopupUp)
{
    // The picker takes the focus from the button it was opened with.
    struct FocusStealingPicker : ScriptedPicker {
        CAttrView* view = nullptr;
        QWidget* picker = nullptr;
        int AttributeDlg(int attr, int mode) override
        {
            // Reports the focus loss in the middle of PickAttr, while the dialog is still open;
            // the base then cancels, as its script is empty.
            view->OnButtonKillFocus(picker);
            return ScriptedPicker::AttributeDlg(attr, mode);
        }
    } stealing;
    QWidget pickerWindow;
    CAttrView popup(&parent, stealing);
    popup.SetOwner(&owner);
    // The popup wants its picker at construction, so the pointer back to the popup can only be set
    // afterwards, and must be before the first pick.
    stealing.view = &popup;
    stealing.picker = &pickerWindow;
    popup.PickAttr(0);
    EXPECT_EQ(owner.hides, 0);
}

} // namespace
