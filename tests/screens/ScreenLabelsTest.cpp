#include "LabelCheck.h"
#include "ScreenCatalog.h"

#include "TempDirTest.h"

#include "common/FolderHelpers.h"

#include <QDialog>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class ScreenLabelsTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(ScreenCatalog::UseSampleFolder(QDir::currentPath()));
    }
    void TearDown() override
    {
        SetModuleFolder(QString());
        TempDirTest::TearDown();
    }
};

QString report(const QStringList& offenders)
{
    return offenders.join(QStringLiteral("\n"));
}

} // namespace

TEST_F(ScreenLabelsTest, EveryShownControlIsNamedAndNoLabelIsClipped)
{
    QStringList unlabelled;
    QStringList clipped;
    QStringList names;
    const int visits = ScreenCatalog::VisitAll([&](const QString& name, QWidget& window) {
        names << name;
        for (const QString& offender : UnlabelledControls(window))
            unlabelled << name + ": " + offender;
        for (const QString& offender : ClippedLabels(window))
            clipped << name + ": " + offender;
    });
    EXPECT_EQ(visits, names.size());
    EXPECT_EQ(names.removeDuplicates(), 0) << "every page and dialog has a name of its own";
    for (const char* page : {"station-sheet-order-property-screen-1", "station-sheet-order-property-screen-2",
                             "station-sheet-main-screen-property-screen-1", "station-sheet-summary-screen-2",
                             "station-sheet-bump-off-screen-1", "item-filter", "designer", "system-settings-general"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(page))) << page << " not visited";
    EXPECT_TRUE(unlabelled.isEmpty()) << report(unlabelled).toStdString();
    EXPECT_TRUE(clipped.isEmpty()) << report(clipped).toStdString();
}

TEST_F(ScreenLabelsTest, AnUnlabelledEditOrAClippedLabelIsReportedByName)
{
    QDialog dialog;
    auto* form = new QFormLayout(&dialog);
    auto* named = new QLineEdit;
    named->setObjectName(QStringLiteral("named"));
    form->addRow(QStringLiteral("Port:"), named);
    auto* bare = new QLineEdit;
    bare->setObjectName(QStringLiteral("bare"));
    form->addRow(bare);
    auto* squeezed = new QLabel(QStringLiteral("Wait (Minutes):"));
    squeezed->setObjectName(QStringLiteral("squeezed"));
    squeezed->setFixedHeight(3);
    form->addRow(squeezed);
    dialog.show();

    const QStringList unlabelled = UnlabelledControls(dialog);
    ASSERT_EQ(unlabelled.size(), 1) << report(unlabelled).toStdString();
    EXPECT_TRUE(unlabelled.first().startsWith("bare (QLineEdit)")) << unlabelled.first().toStdString();
    const QStringList clipped = ClippedLabels(dialog);
    ASSERT_EQ(clipped.size(), 1) << report(clipped).toStdString();
    EXPECT_TRUE(clipped.first().startsWith("squeezed (QLabel)")) << clipped.first().toStdString();
}
