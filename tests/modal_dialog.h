// Modal dialogs driven from a timer, for the Qt suites: the dialog a call shows is handed to
// the test while the call waits in its event loop.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

// Runs open, which shows a modal dialog of type D; drive works on that dialog and normally
// closes it. A dialog left open is cancelled, so a failing test never hangs.
template <typename D> bool WithModal(const std::function<void()>& open, const std::function<void(D&)>& drive)
{
    bool driven = false;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer.stop();
        driven = true;
        QPointer<D> guard(dialog);
        drive(*dialog);
        if (guard && guard->isVisible())
            guard->reject();
    });
    timer.start();
    open();
    timer.stop();
    return driven;
}
