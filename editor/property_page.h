// One page of a property sheet. The sheet tells the page when it is shown and left, and when
// the sheet is confirmed; a page that cannot be left keeps the user on it.
#pragma once

#include <QWidget>

class CPropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit CPropertyPage(const QString& title, QWidget* parent = nullptr) : QWidget(parent), title(title) {}

    QString Title() const { return title; }
    // The id of the page's chapter in the manual (a named destination of the PDF).
    virtual QString ManualChapter() const { return QString(); }
    // Whether the page has been shown at least once (its controls then hold its values).
    bool IsInitialised() const { return initialised; }

    // Called each time the page is shown; the first call initialises it.
    virtual void OnSetActive() { initialised = true; }
    // Called when the page is left or the sheet confirmed; false keeps the page shown.
    virtual bool OnKillActive() { return true; }
    // Called on every initialised page when the sheet closes with OK.
    virtual void OnOK() {}

protected:
    bool initialised = false;

private:
    QString title;
};
