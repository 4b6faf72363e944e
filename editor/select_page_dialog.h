// "Select Page": a tree of the project's folders and pages from the site structure; OK takes a page.
#pragma once

#include <QString>

#include "editor/resizable_dialog.h"

class CXmlDocument;
class CXmlNode;
class QDialogButtonBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CSelectPageDialog : public CResizableDialog {
    Q_OBJECT
public:
    enum ControlId { IdTree = 1006, IdOk = 1, IdCancel = 2 };
    static const QString kPromptText;   // "Click 'Select' to choose a page"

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

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InitDialog();
    void FillTree(QTreeWidgetItem* parentItem, CXmlNode* element);
    void OnSelectionChanged();
    void OnExpanded(QTreeWidgetItem* item);
    void Confirm();

    QTreeWidget* tree = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    bool initialised = false;
};
