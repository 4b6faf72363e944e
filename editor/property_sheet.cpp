/*
 * Runs the pages of a tabbed dialog one at a time: tab changes, the first show and OK become calls
 * to the pages' OnSetActive, OnKillActive and OnOK. shownIndex is the page last activated, which
 * can differ from the tab widget's current tab during a switch, and it stays -1 until the first
 * show. switching mutes OnTabChanged while the code itself moves the tabs.
 */
#include "editor/property_sheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/dialog_frame.h"
#include "editor/property_page.h"

CPropertySheet::CPropertySheet(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
    new CDialogFrame(*this, QStringLiteral("PropertySheet"));
    tabs = new QTabWidget;
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    buttons->button(QDialogButtonBox::Ok)->setProperty("controlId", 1);
    buttons->button(QDialogButtonBox::Cancel)->setProperty("controlId", 2);
    buttons->button(QDialogButtonBox::Help)->setProperty("controlId", 9);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &CPropertySheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPropertySheet::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        if (onHelp)
            onHelp();
    });
    connect(tabs, &QTabWidget::currentChanged, this, &CPropertySheet::OnTabChanged);
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    pages.push_back(page);
    // addTab makes the first page current and emits currentChanged; the flag keeps that from
    // counting as a switch. The page went into pages first, so page and tab share one index.
    switching = true;
    tabs->addTab(page, page->Title());
    switching = false;
}

CPropertyPage* CPropertySheet::ActivePage() const
{
    return shownIndex >= 0 ? pages[static_cast<std::size_t>(shownIndex)] : nullptr;
}

int CPropertySheet::ActiveIndex() const { return shownIndex; }

bool CPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= static_cast<int>(pages.size()))
        return false;
    // setCurrentIndex runs OnTabChanged before it returns, so shownIndex already tells whether the
    // switch went through.
    tabs->setCurrentIndex(index);
    return shownIndex == index;
}

void CPropertySheet::showEvent(QShowEvent* event)
{
    // The first page comes up with the sheet.
    if (shownIndex < 0 && !pages.empty()) {
        shownIndex = tabs->currentIndex();
        pages[static_cast<std::size_t>(shownIndex)]->OnSetActive();
    }
    QDialog::showEvent(event);
}

void CPropertySheet::OnTabChanged(int index)
{
    if (switching || index < 0 || shownIndex < 0 || index == shownIndex)
        return;
    // The page being left stays in front until it agrees to go, so that whatever it says to
    // keep the user on it is said over it. Nothing is painted between these steps.
    switching = true;
    tabs->setCurrentIndex(shownIndex);
    switching = false;
    if (!pages[static_cast<std::size_t>(shownIndex)]->OnKillActive())
        return;
    switching = true;
    tabs->setCurrentIndex(index);
    switching = false;
    // Set before OnSetActive, so that ActivePage already gives the new page while that call runs.
    shownIndex = index;
    pages[static_cast<std::size_t>(index)]->OnSetActive();
}

void CPropertySheet::accept()
{
    // Only the page in front is asked, since the others agreed when they were left. OnOK then
    // skips pages never shown, whose controls hold no values yet.
    if (CPropertyPage* page = ActivePage(); page && !page->OnKillActive())
        return;
    for (CPropertyPage* page : pages)
        if (page->IsInitialised())
            page->OnOK();
    QDialog::accept();
}
