// The sheet's "General" page: the menu's items as a tree under the root "Menu" (add, edit,
// delete, reorder, copy and paste the whole menu), the icon font and the inline SVG choice.
// While the page is open the tree is the menu; confirming the sheet rebuilds items from it.
#pragma once

#include <QIcon>
#include <memory>
#include <string>
#include <vector>

#include "core/menu_item.h"
#include "editor/menu_tree.h"
#include "editor/property_page.h"

class CItemPictures;
class CXmlDocument;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CGeneralPage : public CPropertyPage {
    Q_OBJECT
public:
    enum ControlId {
        IdTree = 345,
        IdAdd = 5027,
        IdEdit = 5028,
        IdDelete = 5029,
        IdCopy = 606,
        IdPaste = 1182,
        IdMoveUp = 5037,
        IdMoveDown = 5038,
        IdFontLabel = 250,
        IdFontList = 276,
        IdInlineSvg = 5058,
    };

    explicit CGeneralPage(QWidget* parent = nullptr);
    ~CGeneralPage() override;

    CXmlDocument* siteStructure = nullptr;
    std::u16string iconFontName;
    std::u16string fontLibraryFolder;
    int inlineSvgIcons = 0;
    std::vector<CMenuItem> items;
    // The menu's item colours, for the pictures of the items' icons.
    COLORREF itemIconColor = 0xFFFFFF;
    COLORREF itemBackgroundColor = 0x424242;

    void readControls();
    void writeControls();

    void OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;
    QString ManualChapter() const override { return QStringLiteral("general"); }

    // The menu's item colours changed (on the Style page): the rows' pictures follow.
    void SetItemColors(COLORREF iconColor, COLORREF wheelColor);

    QTreeWidget* Tree() const { return tree; }
    QTreeWidgetItem* RootItem() const { return root; }
    // The first "Item%d" caption that no item of the tree has, compared without regard to case.
    QString NewItemCaption() const;
    // The menu as the tree holds it now.
    std::vector<CMenuItem> MenuFromTree() const;

private:
    void BuildLayout();
    void InitDialog();
    void InsertRoot();
    // Appends the items with their children to parent's children.
    void InsertItems(QTreeWidgetItem* parent, const CMenuItem* sources, std::size_t count);
    void FillFontList();
    void UpdateMoveButtons();
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnMove(int delta);
    // Moves item with its subtree to place row among its siblings (counted before it is taken
    // out), as the Move buttons and a drop do.
    void MoveItem(QTreeWidgetItem* item, int row);
    void OnCopy();
    void OnPaste();

    CMenuTree* tree = nullptr;
    QTreeWidgetItem* root = nullptr;
    // Made once per sheet and shared by every row, so that each picture is decoded once.
    QIcon rootImage;
    std::unique_ptr<CItemPictures> pictures;
    QPushButton* addButton = nullptr;
    QPushButton* editButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* copyButton = nullptr;
    QPushButton* pasteButton = nullptr;
    QPushButton* moveUpButton = nullptr;
    QPushButton* moveDownButton = nullptr;
    QComboBox* fontList = nullptr;
    QCheckBox* inlineSvgCheck = nullptr;
};
