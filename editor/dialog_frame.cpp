#include "editor/dialog_frame.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <algorithm>

namespace {

QSettings HostSettings()
{
    return QSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
}

} // namespace

CDialogFrame::CDialogFrame(QDialog& dialog, const QString& name, bool maximise)
    : QObject(&dialog), dialog(dialog), name(name)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    if (maximise)
        flags |= Qt::WindowMaximizeButtonHint;
    dialog.setWindowFlags(flags);
    dialog.installEventFilter(this);
}

QString CDialogFrame::SettingsKey(const QString& name) { return QStringLiteral("Windows/%1/geometry").arg(name); }

bool CDialogFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &dialog) {
        // Shown: before the window is mapped, so that it appears in its place at once.
        if (event->type() == QEvent::Show && !restored) {
            restored = true;
            Restore();
        } else if (event->type() == QEvent::Hide) {
            Save();
        }
    }
    return QObject::eventFilter(watched, event);
}

void CDialogFrame::Restore()
{
    // The window's own rectangle, without the frame: a window that is not shown yet has no frame
    // on X11, so Qt's saved frame geometry would come back off by the frame.
    QRect place = HostSettings().value(SettingsKey(name)).toRect();
    if (place.isValid()) {
        // A place that no screen shows any more (a screen unplugged) comes back on one.
        const QScreen* screen = QGuiApplication::screenAt(place.center());
        if (!screen)
            screen = dialog.screen();
        if (screen) {
            const QRect available = screen->availableGeometry();
            place.setSize(place.size().boundedTo(available.size()));
            place.moveLeft(std::clamp(place.left(), available.left(), available.right() - place.width() + 1));
            place.moveTop(std::clamp(place.top(), available.top(), available.bottom() - place.height() + 1));
        }
        dialog.setGeometry(place);
        return;
    }
    const QWidget* over = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    QRect frame = dialog.frameGeometry();
    if (over && over->isVisible())
        frame.moveCenter(over->frameGeometry().center());
    else if (const QScreen* screen = dialog.screen())
        frame.moveCenter(screen->availableGeometry().center());
    else
        return;
    dialog.move(frame.topLeft());
}

void CDialogFrame::Save()
{
    QSettings settings = HostSettings();
    settings.setValue(SettingsKey(name), dialog.isMaximized() ? dialog.normalGeometry() : dialog.geometry());
}
