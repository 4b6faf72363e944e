// "Add Menu Item" / "Edit Menu Item": one item's caption, icon, icon colours, link and target.
// The stored url is turned into a link kind with its own inputs when the dialog opens, and
// back into one url on OK.
#pragma once

#include <QDialog>
#include <string>

#include "editor/link_form.h"
#include "quarnel/types.h"

class CChoiceList;
class CColorPicker;
class CIconComboBox;
class CUrlHistoryCombo;
class CXmlDocument;
class CXmlNode;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CMenuItemDialog : public QDialog {
    Q_OBJECT
public:
    enum ControlId {
        IdText = 142,
        IdIcon = 5065,
        IdColor = 5074,
        IdHoverColor = 151,
        IdLinkType = 148,
        IdUrlLabel = 5051,
        IdUrl = 5040,
        IdPageField = 434,
        IdFileName = 127,
        IdSelect = 192,
        IdBrowse = 128,
        IdBookmark = 265,
        IdTargetType = 689,
        IdTargetLabel = 427,
        IdTargetValue = 5018,
        IdTargetValueLabel = 688,
        IdOk = 1,
        IdCancel = 2,
    };
    explicit CMenuItemDialog(QWidget* parent = nullptr);
    ~CMenuItemDialog() override;

    // The caller fills these before showing the dialog and reads the in/out ones after OK.
    bool addMode = true;
    CXmlDocument* siteStructure = nullptr;
    CXmlNode* currentPage = nullptr;
    std::u16string iconFontName;
    std::u16string fontLibraryFolder;
    std::u16string text;
    std::u16string icon;
    COLORREF itemColor = 0xFF000000;
    COLORREF itemHoverColor = 0xFF000000;
    std::u16string url;
    std::u16string pageName;
    int linkType = ExternalLink; // the Link To list's index
    std::u16string fileName;
    std::u16string target;
    int targetType = -1;

    // The two whole-dialog exchange steps.
    void readControls();
    void writeControls();

    // Runs the opening steps once; showing the dialog calls it.
    void InitDialog();

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    void OnTextChanged();
    void OnLinkTypeChanged();
    // The keyboard focus to the input of the chosen link kind.
    void FocusLinkInput();
    void OnSelectPage();
    void OnBrowse();
    void OnTargetChanged();
    void OnBookmarkChanged();
    void OnIconChanged();
    void UpdateOk();

    // The controls that a kind of link shows and enables.
    void ShowLinkControls(LinkKind kind);
    void FillBookmarks(CXmlNode* element);
    void SelectFirstBookmark();
    void UpdateValueBox();

    QLineEdit* textEdit = nullptr;
    CIconComboBox* iconList = nullptr;
    CColorPicker* colorPicker = nullptr;
    CColorPicker* hoverPicker = nullptr;
    CChoiceList* linkTypeList = nullptr;
    QLabel* urlLabel = nullptr;
    CUrlHistoryCombo* urlBox = nullptr;
    QLineEdit* pageField = nullptr;
    QLineEdit* fileNameField = nullptr;
    QPushButton* selectButton = nullptr;
    QPushButton* browseButton = nullptr;
    QComboBox* bookmarkList = nullptr;
    QComboBox* targetList = nullptr;
    QComboBox* targetValue = nullptr;
    QDialogButtonBox* buttons = nullptr;
    QPushButton* okButton = nullptr;
    bool initialised = false;
    bool exchanging = false;
};
