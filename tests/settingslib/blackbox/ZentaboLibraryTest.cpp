#include "settingslib/Zentabo.h"

#include "ModalDriver.h"
#include "TempDirTest.h"

#include <gtest/gtest.h>

using ZentaboLibrary = TempDirTest;

TEST_F(ZentaboLibrary, AttributeDialogCancelledKeepsTheAttribute)
{
    ModalDriver driver;
    driver.ThenClick("2");
    EXPECT_EQ(Zentabo_AttributeDlg(0xD7EA, 1), 0xD7EA);
    EXPECT_TRUE(driver.Finished());
}
