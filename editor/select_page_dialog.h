// "Select Page": a tree of the project's folders and pages from the site structure; OK takes a page.
#pragma once

#include <QString>

#include "editor/resizable_dialog.h"

class CXmlDocument;
class CXmlNode;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Makes the module's pictures (the tree icons ":/velquor/icons/<id>.png") available; the
// editor is a static library, so nothing else keeps them linked in.
void InitVelquorResources();

class CSelectPageDialog : public CResizableDialog {
    Q_OBJECT
public:
    enum ControlId { IdTree = 1006, IdOk = 1, IdCancel = 2 };
    enum Image { ImageSite = 0, ImagePage = 1, ImageFolder = 2 };
    static const QString kPromptText; // "Click 'Select' to choose a page"

    explicit CSelectPageDialog(QWidget* parent = nullptr);
    ~CSelectPageDialog() override;

    // In: the document to show (only read) and the page to preselect.
    CXmlDocument* siteStructure = nullptr;
    QString pageName;
    // Out: the chosen "page" element after OK; null until then.
    CXmlNode* selectedPage = nullptr;

    const LayoutEntry* GetLayoutTable() const override;
    // Tree images by screen resolution: 16 at exactly 96 dpi, 24 below 192, else 32.
    static int IconSizeForDpi(int dpi);

    QTreeWidget* Tree() const { return tree; }
    QPushButton* OkButton() const { return okButton; }
    // Pre-order search from the root item, without regard to case; null for empty text.
    QTreeWidgetItem* FindItem(const QString& text) const;
    // The element an item stands for; null for the root item.
    static CXmlNode* ElementOf(const QTreeWidgetItem* item);

    // The tree is filled when the dialog is first shown, after the caller has set the members.
    void setVisible(bool visible) override;

private:
    void InitDialog();
    void FillTree(QTreeWidgetItem* rootItem);
    void OnCurrentItemChanged(QTreeWidgetItem* item);
    void OnExpanded(QTreeWidgetItem* item);
    void Confirm();

    QTreeWidget* tree = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    bool initialised = false;
};
