/*
 * Checks how CButtonST stores a colour per state and how it behaves on screen. The first test
 * works on the colour table through SetColor and GetColor; the second shows a window, samples a
 * painted pixel and follows the focus to a neighbouring widget.
 */
#include "widgets/ButtonST.h"

#include "WaitLimit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

TEST(ButtonST, SelectorsSixAndSevenSetAllThreeStates)
{
    CButtonST button;
    EXPECT_TRUE(button.SetColor(CButtonST::BackAll, Qt::red));
    EXPECT_TRUE(button.SetColor(CButtonST::ForeAll, Qt::blue));
    for (int s : {CButtonST::BackIn, CButtonST::BackOut, CButtonST::BackFocus, CButtonST::BackAll})
        EXPECT_EQ(button.GetColor(s), QColor(Qt::red)) << s;
    for (int s : {CButtonST::ForeIn, CButtonST::ForeOut, CButtonST::ForeFocus, CButtonST::ForeAll})
        EXPECT_EQ(button.GetColor(s), QColor(Qt::blue)) << s;

    // One state alone leaves the "all" selector with its last value.
    EXPECT_TRUE(button.SetColor(CButtonST::BackIn, Qt::green));
    EXPECT_EQ(button.GetColor(CButtonST::BackAll), QColor(Qt::red));

    // Selectors outside the range are refused by SetColor, and GetColor answers them with an
    // invalid colour.
    EXPECT_FALSE(button.SetColor(8, Qt::green));
    EXPECT_FALSE(button.SetColor(-1, Qt::green));
    EXPECT_FALSE(button.GetColor(8).isValid());
}

TEST(ButtonST, PaintsItsColoursAndTellsWhereTheFocusWent)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new CButtonST(&window);
    auto* edit = new QLineEdit(&window);
    layout->addWidget(button);
    layout->addWidget(edit);
    button->setText(QStringLiteral("Attr"));
    button->resize(80, 30);
    button->SetColor(CButtonST::BackAll, QColor(0, 0, 255));
    window.show();

    const QImage image = button->grab().toImage();
    // Five pixels from the right edge at half height, away from the short caption, so the pixel
    // shows the background.
    EXPECT_EQ(image.pixelColor(image.width() - 5, image.height() / 2), QColor(0, 0, 255));

    QSignalSpy left(button, &CButtonST::focusLeft);
    QApplication::setActiveWindow(&window);
    // Qt delivers focus changes in the active window, so activation must come before the setFocus
    // calls.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kWaitLimitMs));
    button->setFocus();
    edit->setFocus();
    ASSERT_EQ(left.count(), 1);
    // The signal carries the widget that received the focus.
    EXPECT_EQ(left.first().first().value<QWidget*>(), edit);
}
