/*
 * Holds the menu as a tree of rows under one root, each row carrying one menu item, and has the
 * commands work on that tree rather than on items. The constructor makes the controls; the first
 * activation then inserts the root and the rows and fills the font list. Confirming the page walks
 * the tree and rebuilds items in row order. The rows share one pictures object and ask it when
 * they are painted, so a change of font or colour needs only a repaint.
 */
#include "editor/general_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <iterator>
#include <unordered_set>

#include "core/clipboard_transfer.h"
#include "editor/icon_list.h"
#include "editor/item_pictures.h"
#include "editor/menu_item_dialog.h"
#include "editor/menu_tree.h"
#include "editor/select_page_dialog.h"
#include "editor/untinted_icon_delegate.h"
#include "platform/file_search.h"
#include "platform/text.h"

namespace {

constexpr int kRootImage = 31718;
constexpr int kItemImage = 31717;

// A tree item that carries its menu item (without children: those are the child tree items).
// Until the row is given a caption or picture of its own, it shows the item's text and the
// page's shared picture of its icon, read when Qt asks: opening a large menu then stores
// neither per row.
class CMenuTreeItem : public QTreeWidgetItem {
public:
    CMenuTreeItem(const CMenuItem& source, const CItemPictures& pictures) : pictures(&pictures)
    {
        // Copied field by field so that the source's children are not duplicated in every row
        // above them. ItemFromTree rebuilds the menu from this copy, so a field not copied here is
        // lost on confirming.
        item.text = source.text;
        item.url = source.url;
        item.target = source.target;
        item.icon = source.icon;
        item.extraText = source.extraText;
        item.itemColor = source.itemColor;
        item.itemHoverColor = source.itemHoverColor;
        // Items are dropped between others, never into one: the view then marks the place
        // above or below the row under the pointer, which is where the drop puts it.
        setFlags(flags() & ~Qt::ItemIsDropEnabled);
    }

    QVariant data(int column, int role) const override
    {
        QVariant value = QTreeWidgetItem::data(column, role);
        // A value stored in the row itself wins, such as the caption OnEdit sets; only an unset
        // one is taken from the item.
        if (column != 0 || value.isValid())
            return value;
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QString::fromStdU16String(item.text);
        if (role == Qt::DecorationRole)
            return pictures->For(item);
        return value;
    }

    CMenuItem item;

private:
    const CItemPictures* pictures;
};

// The cast is unchecked. The root is a plain QTreeWidgetItem, so callers must rule it out first.
CMenuTreeItem* MenuItemOf(QTreeWidgetItem* treeItem) { return static_cast<CMenuTreeItem*>(treeItem); }

// The tree picture for the chosen size, with the larger ones for screens that Qt scales.
QIcon TreeIcon(int id, int size)
{
    InitVelquorResources();
    QIcon icon;
    // The chosen size and the larger ones are added: 16 gives 16, 24 and 32 pixels, 24 gives 24
    // and 32.
    for (int px : {16, 24, 32})
        if (px >= size)
            icon.addFile(QStringLiteral(":/velquor/icons/%1-%2.png").arg(id).arg(px), QSize(px, px));
    return icon;
}

// The item with its children, copied from the tree.
CMenuItem ItemFromTree(QTreeWidgetItem* treeItem)
{
    CMenuItem item = MenuItemOf(treeItem)->item;
    item.children.clear();
    // Children are read in row order, so the order seen in the tree becomes the order of the menu.
    for (int i = 0; i < treeItem->childCount(); ++i)
        item.children.push_back(ItemFromTree(treeItem->child(i)));
    return item;
}

// Closes the rows below as well, so that none of them is still open when the user opens the item
// again.
void CollapseAll(QTreeWidgetItem* item)
{
    item->setExpanded(false);
    for (int i = 0; i < item->childCount(); ++i)
        CollapseAll(item->child(i));
}

// An accepted item dialog's values; the extra text follows the caption.
void TakeDialogValues(const CMenuItemDialog& dialog, CMenuItem& item)
{
    item.text = dialog.text;
    item.extraText = dialog.text;
    item.url = dialog.url;
    item.target = dialog.target;
    item.icon = dialog.icon;
    item.itemColor = dialog.itemColor;
    item.itemHoverColor = dialog.itemHoverColor;
}

} // namespace

// The tree stays empty and root null until the first OnSetActive, which leaves time to set the
// public fields that InitDialog reads.
CGeneralPage::CGeneralPage(QWidget* parent) : CPropertyPage(QStringLiteral("General"), parent) { BuildLayout(); }

// Defined here because the header only declares CItemPictures, and the unique_ptr needs the
// complete type to delete it.
CGeneralPage::~CGeneralPage() = default;

void CGeneralPage::BuildLayout()
{
    auto button = [](const char* text, int id) {
        auto* b = new QPushButton(QString::fromLatin1(text));
        b->setProperty("controlId", id);
        return b;
    };
    // The controls are made without a parent; the layouts below give them to the page, which then
    // deletes them.
    tree = new CMenuTree;
    tree->setProperty("controlId", IdTree);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setAllColumnsShowFocus(true);
    // A double click opens the item dialog, so it must not open or close the branch too.
    tree->setExpandsOnDoubleClick(false);
    tree->setItemDelegate(new CUntintedIconDelegate(tree));
    const int dpi =
        QGuiApplication::primaryScreen() ? qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX()) : 96;
    const int iconSize = CSelectPageDialog::IconSizeForDpi(dpi);
    tree->setIconSize(QSize(iconSize, iconSize));
    rootImage = TreeIcon(kRootImage, iconSize);
    // Made before any row exists, since InsertItems hands a pointer to this object to each row.
    pictures = std::make_unique<CItemPictures>(TreeIcon(kItemImage, iconSize), iconSize);

    addButton = button("&Add...", IdAdd);
    editButton = button("&Edit...", IdEdit);
    deleteButton = button("&Delete", IdDelete);
    copyButton = button("&Copy", IdCopy);
    pasteButton = button("&Paste", IdPaste);
    moveUpButton = button("Move &Up", IdMoveUp);
    moveDownButton = button("Move &Down", IdMoveDown);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {addButton, editButton, deleteButton})
        buttons->addWidget(b);
    buttons->addSpacing(12);
    for (QPushButton* b : {moveUpButton, moveDownButton})
        buttons->addWidget(b);
    buttons->addSpacing(12);
    for (QPushButton* b : {copyButton, pasteButton})
        buttons->addWidget(b);
    buttons->addStretch(1);

    auto* itemsGroup = new QGroupBox(QStringLiteral("Menu Items"));
    auto* itemsLayout = new QHBoxLayout(itemsGroup);
    itemsLayout->addWidget(tree, 1);
    itemsLayout->addLayout(buttons);

    fontList = new QComboBox;
    fontList->setProperty("controlId", IdFontList);
    auto* fontLabel = new QLabel(QStringLiteral("Icon Font:"));
    fontLabel->setProperty("controlId", IdFontLabel);
    fontLabel->setBuddy(fontList);
    inlineSvgCheck = new QCheckBox(QStringLiteral("Publish icons as inline SVG"));
    inlineSvgCheck->setProperty("controlId", IdInlineSvg);

    auto* fontGroup = new QGroupBox(QStringLiteral("Icon Font Library"));
    auto* fontGrid = new QGridLayout(fontGroup);
    fontGrid->addWidget(fontLabel, 0, 0);
    fontGrid->addWidget(fontList, 0, 1);
    fontGrid->setColumnStretch(1, 1);
    fontGrid->addWidget(inlineSvgCheck, 1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(itemsGroup, 1);
    layout->addWidget(fontGroup);

    // Once the layout has made every control a child of the page: Qt orders only widgets
    // of one window.
    QWidget* order[] = {tree,         addButton,      editButton, deleteButton,
                        moveUpButton, moveDownButton, copyButton, pasteButton};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(addButton, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(editButton, &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(moveUpButton, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(moveDownButton, &QPushButton::clicked, this, [this] { OnMove(+1); });
    connect(copyButton, &QPushButton::clicked, this, [this] { OnCopy(); });
    connect(pasteButton, &QPushButton::clicked, this, [this] { OnPaste(); });
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
    tree->onOpen = [this] { OnEdit(); };
    tree->onDelete = [this] { OnDelete(); };
    // The row is not looked at here; MoveItem turns down one that is out of range.
    tree->canMoveTo = [this](QTreeWidgetItem* item, int) { return item != root && item->parent(); };
    tree->onMoveTo = [this](QTreeWidgetItem* item, int row) { MoveItem(item, row); };
    connect(tree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateMoveButtons(); });
    // The root stays open.
    connect(tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (item == root)
            root->setExpanded(true);
    });
    // Qt sends activated only for a choice by the user, not for setCurrentIndex, so filling the
    // list never runs this. InitDialog therefore sets the pictures' font itself.
    connect(fontList, &QComboBox::activated, this, [this] {
        readControls();
        // The items' icons are drawn from the font just chosen.
        pictures->SetFont(iconFontName, fontLibraryFolder);
        tree->viewport()->update();
    });
}

void CGeneralPage::readControls()
{
    // With no entry selected (a stored font the disabled list does not offer) the font stays.
    if (fontList->currentIndex() >= 0)
        iconFontName = fontList->currentText().toStdU16String();
    inlineSvgIcons = inlineSvgCheck->isChecked() ? 1 : 0;
}

void CGeneralPage::writeControls()
{
    // With no match the index stays -1, which clears the selection, and readControls then keeps
    // iconFontName as it is.
    int found = -1;
    for (int i = 0; i < fontList->count() && found < 0; ++i)
        if (platform::EqualsNoCase(fontList->itemText(i).toStdU16String(), iconFontName))
            found = i;
    fontList->setCurrentIndex(found);
    inlineSvgCheck->setChecked(inlineSvgIcons != 0);
}

void CGeneralPage::OnSetActive()
{
    // Only the first activation builds the tree. Later ones write just the font and the check box,
    // so changes made in the tree survive a visit to another page.
    if (!initialised)
        InitDialog();
    else
        writeControls();
    CPropertyPage::OnSetActive();
}

// Takes over the font and the check box and never holds the user back. The menu itself stays in
// the tree until OnOK.
bool CGeneralPage::OnKillActive()
{
    readControls();
    return true;
}

void CGeneralPage::InitDialog()
{
    const std::u16string storedFont = iconFontName;
    fontList->clear();
    fontList->addItem(QStringLiteral("Font Awesome"));
    // Writes the check box before FillFontList calls readControls, which would otherwise read back
    // an unset box over the stored choice.
    writeControls();

    iconFontName = storedFont;
    pictures->SetColors(itemIconColor, itemBackgroundColor);
    pictures->SetFont(iconFontName, fontLibraryFolder);
    InsertRoot();
    InsertItems(root, items.data(), items.size());
    root->setExpanded(true);
    UpdateMoveButtons();
    pasteButton->setEnabled(IsMenuOnClipboard());

    FillFontList();
    // FillFontList may have changed iconFontName, to the list's spelling or to the first entry, so
    // the pictures are told again. SetFont returns at once if nothing changed.
    pictures->SetFont(iconFontName, fontLibraryFolder);
}

void CGeneralPage::FillFontList()
{
    // Without a library folder the list keeps its single entry and is disabled. readControls is
    // not called, so a stored font of another name is kept.
    if (fontLibraryFolder.empty()) {
        fontList->setEnabled(false);
        return;
    }
    for (const platform::FoundFile& entry : platform::FindFiles(fontLibraryFolder, u"")) {
        // A hidden folder (".name", ".name.d") is the system's, not an icon font.
        if (!entry.isFolder || entry.name.empty() || entry.name[0] == u'.')
            continue;
        std::u16string name = entry.name;
        // The name is cut at its last dot: "Icons.v2" is listed as "Icons", and "A.b.c" as "A.b".
        const auto dot = name.rfind(u'.');
        if (dot != std::u16string::npos)
            name.resize(dot);
        // "_" marks a folder kept out of the list.
        if (name.empty() || name[0] == u'_')
            continue;
        fontList->addItem(QString::fromStdU16String(name));
    }
    // Unlike writeControls, this falls back to entry 0, "Font Awesome", when the stored font is
    // not in the list.
    int found = 0;
    for (int i = 0; i < fontList->count(); ++i) {
        if (platform::EqualsNoCase(fontList->itemText(i).toStdU16String(), iconFontName)) {
            found = i;
            break;
        }
    }
    fontList->setCurrentIndex(found);
    // Stores the entry just selected, so iconFontName takes the list's spelling, or "Font Awesome"
    // if the stored font was not found.
    readControls();
}

void CGeneralPage::InsertRoot()
{
    // A fresh root on each call: OnPaste needs one because clearing the tree deletes the old one.
    // The tree owns it.
    root = new QTreeWidgetItem(QStringList(QStringLiteral("Menu")));
    root->setIcon(0, rootImage);
    // The root stays where it is; items are dropped between its descendants only.
    root->setFlags(root->flags() & ~(Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled));
    tree->addTopLevelItem(root);
}

void CGeneralPage::InsertItems(QTreeWidgetItem* parent, const CMenuItem* sources, std::size_t count)
{
    // Each subtree is made while no view sees it, and all of them are given to parent at once:
    // the tree's model then announces one insertion instead of one per row.
    QList<QTreeWidgetItem*> made;
    made.reserve(static_cast<qsizetype>(count));
    // Children by an explicit stack, so that any depth a record allows is shown.
    std::vector<std::pair<QTreeWidgetItem*, const CMenuItem*>> pending;
    for (std::size_t i = 0; i < count; ++i) {
        // A null parent marks an item of the top level, which is collected in made instead of
        // being added to a row.
        pending.push_back({nullptr, &sources[i]});
        while (!pending.empty()) {
            // Copied out of the stack, because pop_back destroys the entry.
            auto [under, source] = pending.back();
            pending.pop_back();
            auto* treeItem = new CMenuTreeItem(*source, *pictures);
            if (under)
                under->addChild(treeItem);
            else
                made.push_back(treeItem);
            // Pushed last to first, so that the first child is popped first and the rows keep the
            // menu's order. For A with children B and C, and D under B, the rows are made as A, B,
            // D, C.
            for (auto child = source->children.rbegin(); child != source->children.rend(); ++child)
                pending.push_back({treeItem, &*child});
        }
    }
    // Appends after the children parent already has; OnAdd relies on this to find its new row.
    parent->addChildren(made);
}

QString CGeneralPage::NewItemCaption() const
{
    // Holds the captions of all levels in lower case, without the root's own.
    std::unordered_set<std::u16string> used;
    std::vector<QTreeWidgetItem*> pending;
    if (root)
        pending.push_back(root);
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        for (int i = 0; i < item->childCount(); ++i) {
            // text(0) goes through CMenuTreeItem::data, so rows that store no caption of their own
            // are counted too.
            used.insert(platform::ToLower(item->child(i)->text(0).toStdU16String()));
            pending.push_back(item->child(i));
        }
    }
    // Ends because the used captions are finite. With "item1" and "Item3" in the tree the result
    // is "Item2"; with an empty tree it is "Item1".
    for (int n = 1;; ++n) {
        const QString caption = QStringLiteral("Item%1").arg(n);
        if (used.count(platform::ToLower(caption.toStdU16String())) == 0)
            return caption;
    }
}

std::vector<CMenuItem> CGeneralPage::MenuFromTree() const
{
    std::vector<CMenuItem> menu;
    if (!root)
        return menu;
    // Starts at the root's children, as the root carries no menu item.
    for (int i = 0; i < root->childCount(); ++i)
        menu.push_back(ItemFromTree(root->child(i)));
    return menu;
}

void CGeneralPage::UpdateMoveButtons()
{
    QTreeWidgetItem* selected = tree->currentItem();
    // Qt's current row need not be selected. Without a selected row both buttons stay enabled, and
    // OnMove then does nothing.
    if (!selected || !selected->isSelected()) {
        moveUpButton->setEnabled(true);
        moveDownButton->setEnabled(true);
        return;
    }
    QTreeWidgetItem* parent = selected->parent();
    const bool isRoot = selected == root || !parent;
    // The ends are those of the row's own siblings: the first of three (index 0) can only move
    // down, the last (index 2) only up.
    moveUpButton->setEnabled(!isRoot && parent->indexOfChild(selected) > 0);
    moveDownButton->setEnabled(!isRoot && parent->indexOfChild(selected) < parent->childCount() - 1);
}

void CGeneralPage::OnAdd()
{
    CMenuItemDialog dialog(this);
    dialog.siteStructure = siteStructure;
    dialog.iconFontName = iconFontName;
    dialog.fontLibraryFolder = fontLibraryFolder;
    dialog.text = NewItemCaption().toStdU16String();
    // Nothing has been inserted yet, so cancelling leaves the tree unchanged.
    if (dialog.exec() != QDialog::Accepted)
        return;
    CMenuItem item;
    TakeDialogValues(dialog, item);
    // The new item goes to the end of the top level, whichever row is selected.
    InsertItems(root, &item, 1);
    root->setExpanded(true);
    // The new item is where the user looks next, and the Move buttons follow it.
    QTreeWidgetItem* added = root->child(root->childCount() - 1);
    tree->setCurrentItem(added);
    tree->scrollToItem(added);
    UpdateMoveButtons();
}

void CGeneralPage::OnEdit()
{
    QTreeWidgetItem* selected = tree->currentItem();
    if (!selected || !selected->isSelected() || selected == root)
        return;
    // A reference into the row: the dialog gets copies of the values, and they are written back
    // only when it is accepted.
    CMenuItem& item = MenuItemOf(selected)->item;
    CMenuItemDialog dialog(this);
    dialog.addMode = false;
    dialog.siteStructure = siteStructure;
    dialog.iconFontName = iconFontName;
    dialog.fontLibraryFolder = fontLibraryFolder;
    dialog.text = item.text;
    dialog.url = item.url;
    dialog.target = item.target;
    dialog.icon = item.icon;
    dialog.itemColor = item.itemColor;
    dialog.itemHoverColor = item.itemHoverColor;
    if (dialog.exec() != QDialog::Accepted)
        return;
    TakeDialogValues(dialog, item);
    // Stores the caption in the row, which from then on shows it instead of item.text. Each later
    // change of the text must therefore call setText as well.
    selected->setText(0, QString::fromStdU16String(item.text));
}

void CGeneralPage::OnDelete()
{
    QTreeWidgetItem* selected = tree->currentItem();
    if (!selected || !selected->isSelected() || selected == root)
        return;
    // Deleting a tree item also takes it out of its parent and deletes its whole subtree.
    delete selected;
    // The number of siblings has changed, so a neighbour may now be first or last.
    UpdateMoveButtons();
}

void CGeneralPage::OnMove(int delta)
{
    QTreeWidgetItem* selected = tree->currentItem();
    if (!selected || !selected->isSelected() || selected == root || !selected->parent())
        return;
    QTreeWidgetItem* parent = selected->parent();
    const int from = parent->indexOfChild(selected);
    const int to = from + delta;
    if (to < 0 || to >= parent->childCount())
        return;
    // MoveItem counts places before the item is taken out, so moving down needs one more. From
    // index 1 down, to is 2 and 3 is passed; from 1 up, 0 is passed as it is.
    MoveItem(selected, delta > 0 ? to + 1 : to);
}

void CGeneralPage::MoveItem(QTreeWidgetItem* item, int row)
{
    QTreeWidgetItem* parent = item->parent();
    // A row equal to childCount is valid and means the place after the last sibling.
    if (item == root || !parent || row < 0 || row > parent->childCount())
        return;
    // The item moves with its whole subtree; the parent never changes.
    const int from = parent->indexOfChild(item);
    parent->takeChild(from);
    // Taking the item out shifts the siblings after it up by one. From index 1 to row 4 it is
    // inserted at 3; rows 1 and 2 both put it back where it was.
    parent->insertChild(row > from ? row - 1 : row, item);
    // Done after the insertion, because the view keeps the open state and an item outside the tree
    // has none to change.
    CollapseAll(item);
    // Selects the item again after its removal, so that repeated clicks on a Move button go on
    // moving the same item.
    tree->setCurrentItem(item);
    tree->scrollToItem(item);
    UpdateMoveButtons();
}

void CGeneralPage::OnCopy()
{
    // Copies the whole menu whatever is selected, including changes not yet confirmed.
    CopyMenuToClipboard(MenuToClipboardRecords(MenuFromTree()));
    pasteButton->setEnabled(IsMenuOnClipboard());
}

void CGeneralPage::OnPaste()
{
    std::vector<CMenuBarItem> records;
    try {
        // The records are read into a local list before the tree is touched, so a failed read, by
        // result or by exception, leaves the menu as it was.
        if (!PasteMenuFromClipboard(records))
            return;
    } catch (const CArchiveException&) {
        QMessageBox::warning(this, window()->windowTitle(),
                             QStringLiteral("The menu on the clipboard cannot be read. The menu was not changed."));
        return;
    }
    // Deletes the root with all rows, so root points to nothing valid until InsertRoot has run.
    tree->clear();
    items.clear();
    InsertRoot();
    // items is replaced at once here, while the other commands change only the tree until OnOK.
    items = MenuFromClipboardRecords(records);
    InsertItems(root, items.data(), items.size());
    root->setExpanded(true);
    UpdateMoveButtons();
}

void CGeneralPage::OnOK() { items = MenuFromTree(); }

void CGeneralPage::SetItemColors(COLORREF iconColor, COLORREF wheelColor)
{
    // SetColors drops the drawn pictures even for equal colours, so an unchanged pair is stopped
    // here.
    if (iconColor == itemIconColor && wheelColor == itemBackgroundColor)
        return;
    itemIconColor = iconColor;
    itemBackgroundColor = wheelColor;
    pictures->SetColors(itemIconColor, itemBackgroundColor);
    tree->viewport()->update();
}
