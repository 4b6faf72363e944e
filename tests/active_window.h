// Makes a window the active one, as a click on it would, for the Qt suites' focus and key tests.
#pragma once

#include <QTest>
#include <QWidget>

// Through the window system, which the offscreen platform and a real display both answer;
// QApplication::setActiveWindow is deprecated from Qt 6.5 on.
inline bool MakeActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}
