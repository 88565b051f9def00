#include <QApplication>
#include <gtest/gtest.h>

// Every suite runs inside a QApplication on the platform that the
// environment names (offscreen under CTest), so widgets and socket
// notifiers work as in the program.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
