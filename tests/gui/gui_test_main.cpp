// The GUI tests need one QApplication for the whole program.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Tests must never touch the user's real settings.
    QApplication::setOrganizationName(QStringLiteral("Marrowfield-Test"));
    QApplication::setApplicationName(QStringLiteral("Brenmoor-Test"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
