// The window of each of the editor's modal dialogs: a title bar with Close only (no minimise, no
// maximise, unless the dialog asks for it), and its size and place remembered per dialog in
// the host's settings (group "Windows"), so that it opens again as the user left it. The first
// time it opens centred on the window it belongs to.
#pragma once

#include <QObject>
#include <QString>

class QDialog;

class CDialogFrame : public QObject {
    Q_OBJECT
public:
    // name keys the remembered place ("PropertySheet", ...); the frame is owned by the dialog.
    CDialogFrame(QDialog& dialog, const QString& name, bool maximise = false);

    // The settings key that holds the dialog's geometry.
    static QString SettingsKey(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Restore();
    void Save();

    QDialog& dialog;
    QString name;
    bool restored = false;
};
