#include "editor/dialog_frame.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QSettings>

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
    const QByteArray geometry = HostSettings().value(SettingsKey(name)).toByteArray();
    // Qt puts a remembered place that no screen shows any more back on a screen.
    if (!geometry.isEmpty() && dialog.restoreGeometry(geometry))
        return;
    const QWidget* over = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    QRect frame = dialog.frameGeometry();
    if (over && over->isVisible()) {
        frame.moveCenter(over->frameGeometry().center());
    } else if (const QScreen* screen = dialog.screen()) {
        frame.moveCenter(screen->availableGeometry().center());
    } else {
        return;
    }
    dialog.move(frame.topLeft());
}

void CDialogFrame::Save()
{
    QSettings settings = HostSettings();
    settings.setValue(SettingsKey(name), dialog.saveGeometry());
}
