// A modal sheet of property pages with OK, Cancel and Help, and no Apply.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

class CPropertyPage;
class QDialogButtonBox;
class QTabWidget;

class CPropertySheet : public QDialog {
    Q_OBJECT
public:
    explicit CPropertySheet(const QString& caption, QWidget* parent = nullptr);

    void AddPage(CPropertyPage* page);
    CPropertyPage* ActivePage() const;
    int ActiveIndex() const;
    // Switches to the page, as a click on its tab does; false when the shown page refused.
    bool SetActivePage(int index);

    // What the Help button does, on every page.
    std::function<void()> onHelp;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnTabChanged(int index);

    QTabWidget* tabs = nullptr;
    QDialogButtonBox* buttons = nullptr;
    std::vector<CPropertyPage*> pages;
    int shownIndex = -1;
    bool switching = false;
};
