// Test main for suites that need a QApplication (offscreen by default).
#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // qnhost run by a test reads a font library of the user's: an empty one of the test's own,
    // never the one of whoever runs the tests.
    QTemporaryDir dataHome;
    setenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit().constData(), 1);
    unsetenv("QNHOST_FONT_LIBRARY");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("VelquorTests");
    QCoreApplication::setApplicationName("tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
