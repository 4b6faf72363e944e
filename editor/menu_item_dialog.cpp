/*
 * Shows one menu item for editing and hands the result back through public members. The
 * constructor only builds the widgets; the caller's values reach them the first time the dialog is
 * shown, when the stored url is also split into a kind of link and its inputs. From then on
 * readControls copies widgets into members and writeControls copies members into widgets. The link
 * and target handlers read first, change the members and then write, so that what was typed
 * elsewhere survives. One table decides which inputs a kind of link shows or enables. OK brings
 * the members up to date before the dialog closes.
 */
#include "editor/menu_item_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <vector>

#include "controls/color_picker.h"
#include "controls/icon_combo_box.h"
#include "controls/url_history_combo.h"
#include "editor/choice_list.h"
#include "editor/dialog_frame.h"
#include "editor/icon_list.h"
#include "editor/select_page_dialog.h"
#include "editor/site_structure_search.h"
#include "icons/xml_document.h"
#include "platform/text.h"

namespace {

// In the order of the first four LinkKind values, because the list's index is cast straight to a
// LinkKind.
const char* const kLinkTypes[] = {"External web address", "Page in this project", "Email address", "File"};
// The index of an entry is targetType: 0 goes with _self, 1 with _blank, and 2 leaves the name to
// the value box.
const char* const kTargetTypes[] = {"Open in the same browser window", "Open in a new browser window",
                                    "Open in another window or frame"};
// Suggestions for the editable value box. Their order is not that of targetType: _blank is entry 0
// here but target type 1.
const char* const kTargetValues[] = {"_blank", "_self", "_parent", "_top"};

// Returns the widget with its own type, so that a new widget can be tagged and stored in its
// member in one expression.
template <typename Widget> Widget* WithId(Widget* widget, int id)
{
    widget->setProperty("controlId", id);
    return widget;
}

// The buddy gets the focus when the mnemonic in the text is pressed. An id of 0 means that the
// label gets no controlId.
QLabel* Label(const QString& text, QWidget* buddy, int id = 0)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    if (id)
        label->setProperty("controlId", id);
    return label;
}

// What each kind of link shows in the dialog, by LinkKind. A smartlink has no entry in the Link To
// list and no input; a plain url opens in the URL box as the dialog was built, under "&Page:".
enum class UrlRow { Url, Page, File, None };
struct LinkControls {
    // The index to select in the Link To list; -1 selects nothing.
    int listEntry;
    UrlRow row;
    // select and browse show or hide their buttons, while bookmarks and targets only enable or
    // disable controls that stay visible.
    bool select;
    bool browse;
    bool bookmarks;
    bool targets;
    const char* label;
};
// Indexed by LinkKind, so the rows must stand in the order of the enum; the assertion below checks
// their number, not their order. A plain link shares list entry 0 with an external address, so the
// list alone cannot tell the two apart.
constexpr LinkControls kLinkControls[] = {
    /* ExternalLink */ {0, UrlRow::Url, false, false, false, true, "&URL:"},
    /* PageLink */ {1, UrlRow::Page, true, false, true, true, "&Page:"},
    /* EmailLink */ {2, UrlRow::Url, false, false, false, false, "T&o:"},
    /* FileLink */ {3, UrlRow::File, false, true, false, true, "Filename:"},
    /* SmartLink */ {-1, UrlRow::None, false, false, false, true, "Type:"},
    /* PlainLink */ {0, UrlRow::Url, false, false, true, true, "&Page:"},
};
static_assert(std::size(kLinkControls) == PlainLink + 1, "one row per kind of link");

} // namespace

CMenuItemDialog::CMenuItemDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Add Menu Item"));
    new CDialogFrame(*this, QStringLiteral("MenuItemDialog"));
    BuildLayout();
}

CMenuItemDialog::~CMenuItemDialog() = default;

// The widgets are created without a parent. They get one when the group boxes holding them go into
// the dialog's layout, and from then on the dialog deletes them.
void CMenuItemDialog::BuildLayout()
{
    textEdit = WithId(new QLineEdit, IdText);
    iconList = WithId(new CIconComboBox, IdIcon);
    colorPicker = WithId(new CColorPicker, IdColor);
    colorPicker->setText(QStringLiteral("Color"));
    hoverPicker = WithId(new CColorPicker, IdHoverColor);
    hoverPicker->setText(QStringLiteral("Hover"));

    linkTypeList = WithId(new CChoiceList, IdLinkType);
    for (const char* entry : kLinkTypes)
        linkTypeList->addItem(QString::fromLatin1(entry));
    urlBox = WithId(new CUrlHistoryCombo, IdUrl);
    pageField = WithId(new QLineEdit, IdPageField);
    pageField->setReadOnly(true);
    fileNameField = WithId(new QLineEdit, IdFileName);
    selectButton = WithId(new QPushButton(QStringLiteral("&Select...")), IdSelect);
    browseButton = WithId(new QPushButton(QStringLiteral("&Browse...")), IdBrowse);
    bookmarkList = WithId(new QComboBox, IdBookmark);

    targetList = WithId(new QComboBox, IdTargetType);
    for (const char* entry : kTargetTypes)
        targetList->addItem(QString::fromLatin1(entry));
    targetValue = WithId(new QComboBox, IdTargetValue);
    targetValue->setEditable(true);
    // Pressing Enter in the box must not add the typed name to its list, which writeControls
    // searches for a match.
    targetValue->setInsertPolicy(QComboBox::NoInsert);
    for (const char* entry : kTargetValues)
        targetValue->addItem(QString::fromLatin1(entry));

    urlLabel = Label(QStringLiteral("&URL:"), urlBox, IdUrlLabel);
    auto* textLabel = Label(QStringLiteral("Te&xt:"), textEdit);
    auto* iconLabel = Label(QStringLiteral("&Icon:"), iconList);
    auto* colorLabel = Label(QStringLiteral("&Color:"), colorPicker);
    auto* hoverLabel = Label(QStringLiteral("Hover:"), hoverPicker);
    auto* linkLabel = Label(QStringLiteral("&Link To:"), linkTypeList);
    auto* bookmarkLabel = Label(QStringLiteral("Book&mark:"), bookmarkList);
    auto* targetLabel = Label(QStringLiteral("&Target:"), targetList, IdTargetLabel);
    auto* valueLabel = Label(QStringLiteral("&Value:"), targetValue, IdTargetValueLabel);

    // One label column for all three groups, so that the fields line up.
    const QFontMetrics metrics(font());
    // The hover label is left out because it sits in column 3 of its grid, not in the shared label
    // column.
    int labelWidth = 0;
    for (QLabel* label :
         {textLabel, iconLabel, colorLabel, linkLabel, urlLabel, bookmarkLabel, targetLabel, valueLabel})
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    // urlLabel is measured with its first text, but ShowLinkControls later gives it this longer
    // one for a file link; reserving the width now keeps the column from moving.
    labelWidth = std::max(labelWidth, metrics.horizontalAdvance(QStringLiteral("Filename:")));
    const int buttonWidth = std::max(selectButton->sizeHint().width(), browseButton->sizeHint().width());

    auto* general = new QGroupBox(QStringLiteral("General"));
    auto* generalGrid = new QGridLayout(general);
    generalGrid->setColumnMinimumWidth(0, labelWidth);
    generalGrid->addWidget(textLabel, 0, 0);
    generalGrid->addWidget(textEdit, 0, 1, 1, 4);
    generalGrid->addWidget(iconLabel, 1, 0);
    generalGrid->addWidget(iconList, 1, 1, 1, 4);
    generalGrid->addWidget(colorLabel, 2, 0);
    generalGrid->addWidget(colorPicker, 2, 1);
    generalGrid->addItem(new QSpacerItem(12, 0), 2, 2);
    generalGrid->addWidget(hoverLabel, 2, 3);
    generalGrid->addWidget(hoverPicker, 2, 4);
    generalGrid->setColumnStretch(1, 1);
    generalGrid->setColumnStretch(4, 1);

    auto* link = new QGroupBox(QStringLiteral("Link"));
    auto* linkGrid = new QGridLayout(link);
    linkGrid->setColumnMinimumWidth(0, labelWidth);
    linkGrid->setColumnMinimumWidth(2, buttonWidth);
    linkGrid->setColumnStretch(1, 1);
    linkGrid->addWidget(linkLabel, 0, 0);
    linkGrid->addWidget(linkTypeList, 0, 1, 1, 2);
    linkGrid->addWidget(urlLabel, 1, 0);
    // The three URL-row inputs share one place; only one is shown at a time.
    linkGrid->addWidget(urlBox, 1, 1, 1, 2);
    linkGrid->addWidget(pageField, 1, 1, 1, 2);
    linkGrid->addWidget(fileNameField, 1, 1, 1, 2);
    linkGrid->addWidget(bookmarkLabel, 2, 0);
    linkGrid->addWidget(bookmarkList, 2, 1);
    // Both buttons may share this cell because no row of kLinkControls shows the two together.
    linkGrid->addWidget(selectButton, 2, 2);
    linkGrid->addWidget(browseButton, 2, 2);
    // Keeps the row as high as the other rows while all of its inputs are hidden.
    linkGrid->setRowMinimumHeight(1, urlBox->sizeHint().height());

    auto* targetGroup = new QGroupBox(QStringLiteral("Target Window or Frame"));
    auto* targetGrid = new QGridLayout(targetGroup);
    targetGrid->setColumnMinimumWidth(0, labelWidth);
    targetGrid->setColumnStretch(1, 1);
    targetGrid->addWidget(targetLabel, 0, 0);
    targetGrid->addWidget(targetList, 0, 1);
    targetGrid->addWidget(valueLabel, 1, 0);
    targetGrid->addWidget(targetValue, 1, 1);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    okButton = WithId(buttons->button(QDialogButtonBox::Ok), IdOk);
    WithId(buttons->button(QDialogButtonBox::Cancel), IdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addWidget(link);
    layout->addWidget(targetGroup);
    layout->addStretch(1);
    layout->addWidget(buttons);
    setMinimumWidth(metrics.averageCharWidth() * 64);

    // Tab order as the rows read, the row's button after its list.
    QWidget* order[] = {textEdit,      iconList,     colorPicker,  hoverPicker,  linkTypeList, urlBox,     pageField,
                        fileNameField, bookmarkList, selectButton, browseButton, targetList,   targetValue};
    // Qt links the tab order only between widgets of the same window, so this has to follow the
    // layout that gives them their parent.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Leaves the URL box as the one visible input until ShowLinkControls picks the row for the
    // stored link.
    pageField->hide();
    fileNameField->hide();
    selectButton->hide();
    browseButton->hide();

    connect(buttons, &QDialogButtonBox::accepted, this, &CMenuItemDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CMenuItemDialog::reject);
    connect(textEdit, &QLineEdit::textChanged, this, [this] {
        if (!exchanging)
            OnTextChanged();
    });
    // activated is sent for a choice by the user and not for setCurrentIndex, so writeControls can
    // set the lists without running these handlers.
    connect(linkTypeList, &QComboBox::activated, this, [this] { OnLinkTypeChanged(); });
    linkTypeList->onChosen = [this] { FocusLinkInput(); };
    connect(selectButton, &QPushButton::clicked, this, [this] { OnSelectPage(); });
    connect(browseButton, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(targetList, &QComboBox::activated, this, [this] { OnTargetChanged(); });
    connect(bookmarkList, &QComboBox::activated, this, [this] { OnBookmarkChanged(); });
    connect(iconList, &QComboBox::activated, this, [this] { OnIconChanged(); });
}

// Overwrites the members with what the widgets hold, so a member changed in code must be written
// to its widget before the next call or the change is lost. The icon is not read here;
// OnIconChanged stores it.
void CMenuItemDialog::readControls()
{
    text = textEdit->text().toStdU16String();
    DDX_PickerColor(true, *colorPicker, itemColor);
    DDX_PickerColor(true, *hoverPicker, itemHoverColor);
    linkType = linkTypeList->currentIndex();
    url = urlBox->currentText().toStdU16String();
    pageName = pageField->text().toStdU16String();
    fileName = fileNameField->text().toStdU16String();
    targetType = targetList->currentIndex();
    target = targetValue->currentText().toStdU16String();
}

void CMenuItemDialog::writeControls()
{
    // Setting the caption sends textChanged. Without this flag that would lead through UpdateOk to
    // readControls, which would replace the members still waiting to be written with the old
    // contents of their widgets.
    exchanging = true;
    textEdit->setText(QString::fromStdU16String(text));
    DDX_PickerColor(false, *colorPicker, itemColor);
    DDX_PickerColor(false, *hoverPicker, itemHoverColor);
    // An index outside the list selects nothing, so the -1 read while a smartlink is shown is
    // written back as -1.
    linkTypeList->setCurrentIndex(linkType >= 0 && linkType < linkTypeList->count() ? linkType : -1);
    urlBox->setEditText(QString::fromStdU16String(url));
    pageField->setText(QString::fromStdU16String(pageName));
    fileNameField->setText(QString::fromStdU16String(fileName));
    targetList->setCurrentIndex(targetType >= 0 && targetType < targetList->count() ? targetType : -1);
    // The first entry that begins with the target is selected and shown in its own spelling,
    // so _SELF comes back as _self; a name no entry begins with stays as typed.
    int match = -1;
    // An empty prefix would match the first entry and turn no target into _blank.
    if (!target.empty()) {
        const std::u16string prefix = platform::ToLower(target);
        for (int i = 0; i < targetValue->count() && match < 0; ++i) {
            const std::u16string entry = platform::ToLower(targetValue->itemText(i).toStdU16String());
            // The target may be shorter than the entry but not longer: _p selects _parent, while
            // _selfish does not match _self.
            if (entry.compare(0, prefix.size(), prefix) == 0)
                match = i;
        }
    }
    if (match >= 0) {
        targetValue->setCurrentIndex(match);
        targetValue->setEditText(targetValue->itemText(match));
    } else {
        // Deselecting also empties the edit field, so the name has to be put in afterwards.
        targetValue->setCurrentIndex(-1);
        targetValue->setEditText(QString::fromStdU16String(target));
    }
    exchanging = false;
}

void CMenuItemDialog::showEvent(QShowEvent* event)
{
    InitDialog();
    QDialog::showEvent(event);
}

void CMenuItemDialog::InitDialog()
{
    // A dialog gets a show event each time it is shown; a second run would replace the user's
    // edits with the opening state.
    if (initialised)
        return;
    initialised = true;
    // Must come before anything that calls readControls, which would otherwise replace the
    // caller's values with the contents of the empty widgets.
    writeControls();

    // Loading the history must not replace the url just written into the box.
    urlBox->LoadHistory(QStringLiteral("URL_History"));
    urlBox->setCurrentIndex(-1);
    urlBox->setEditText(QString::fromStdU16String(url));

    // The caller's targetType is ignored and worked out from the target, whatever its case: an
    // empty name or _Self gives 0, _BLANK gives 1, and _top or a frame name gives 2.
    if (target.empty() || platform::EqualsNoCase(target, u"_self"))
        targetType = 0;
    else if (platform::EqualsNoCase(target, u"_blank"))
        targetType = 1;
    else
        targetType = 2;
    targetList->setCurrentIndex(targetType);

    // Replaces any page set by the caller, and has to precede FillBookmarks, which falls back on
    // it.
    currentPage = FindCurrentPage(siteStructure);
    const LinkForm form = ReadLink(url, siteStructure);
    FillBookmarks(form.bookmarksOf);
    // A bookmark that is not in the list gives -1, which leaves the list with nothing selected.
    if (!form.bookmark.empty())
        bookmarkList->setCurrentIndex(bookmarkList->findText(QString::fromStdU16String(form.bookmark)));
    pageName = form.page;
    pageField->setText(QString::fromStdU16String(pageName));
    fileName = form.file;
    fileNameField->setText(QString::fromStdU16String(fileName));
    linkTypeList->setCurrentIndex(kLinkControls[form.kind].listEntry);
    ShowLinkControls(form.kind);
    // A new item starts as a page link, with the focus on Select.
    if (url.empty()) {
        // Starts with readControls, so the page, file and list widgets have to be filled by now.
        OnLinkTypeChanged();
        FocusLinkInput();
    }
    UpdateValueBox();

    if (!addMode)
        setWindowTitle(QStringLiteral("Edit Menu Item"));

    iconList->setMinimumHeight(linkTypeList->sizeHint().height());
    FillIconList(*iconList, iconFontName, fontLibraryFolder);
    iconList->setCurrentIndex(FindIconEntry(*iconList, icon));

    colorPicker->SetDefaultBoxText(QStringLiteral("default"));
    hoverPicker->SetDefaultBoxText(QStringLiteral("default"));

    // Last, because it also reads the widgets: this is how linkType, set above only in the list,
    // reaches its member.
    UpdateOk();
}

// Touches only visibility, enabling and the row's label; the contents of the inputs are left to
// the callers.
void CMenuItemDialog::ShowLinkControls(LinkKind kind)
{
    const LinkControls& shown = kLinkControls[kind];
    urlBox->setVisible(shown.row == UrlRow::Url);
    pageField->setVisible(shown.row == UrlRow::Page);
    fileNameField->setVisible(shown.row == UrlRow::File);
    selectButton->setVisible(shown.select);
    browseButton->setVisible(shown.browse);
    bookmarkList->setEnabled(shown.bookmarks);
    targetList->setEnabled(shown.targets);
    targetValue->setEnabled(shown.targets);
    urlLabel->setText(QString::fromLatin1(shown.label));
    // The label's mnemonic leads to whichever input the row shows.
    urlLabel->setBuddy(shown.row == UrlRow::Page   ? static_cast<QWidget*>(pageField)
                       : shown.row == UrlRow::File ? static_cast<QWidget*>(fileNameField)
                                                   : static_cast<QWidget*>(urlBox));
}

// ShowLinkControls enables the value box for every kind that has targets. Where both are called
// this one comes second, so that the box stays open only for the third target type. It uses the
// member, so targetType must be current.
void CMenuItemDialog::UpdateValueBox() { targetValue->setEnabled(targetType == 2); }

void CMenuItemDialog::FillBookmarks(CXmlNode* element)
{
    // No element means the bookmarks of the current page; with neither, the list keeps its
    // entries.
    CXmlNode* from = element ? element : currentPage;
    if (!from)
        return;
    // The empty entry first, as in a sorted combo box.
    bookmarkList->clear();
    bookmarkList->addItem(QString());
    for (const auto& name : BookmarkNames(CXmlElement(from)))
        bookmarkList->addItem(QString::fromStdU16String(name));
}

void CMenuItemDialog::SelectFirstBookmark()
{
    // Selecting in code does not run OnBookmarkChanged, so the url stays as it is.
    if (bookmarkList->count() > 0)
        bookmarkList->setCurrentIndex(0);
}

void CMenuItemDialog::OnTextChanged() { UpdateOk(); }

void CMenuItemDialog::UpdateOk()
{
    readControls();
    // Only a caption without any characters disables OK; a single space is enough to enable it.
    okButton->setEnabled(!text.empty());
}

void CMenuItemDialog::OnLinkTypeChanged()
{
    readControls();
    // With nothing selected linkType is -1, and the link and its inputs stay as they are.
    if (linkType >= ExternalLink && linkType <= FileLink) {
        const auto kind = static_cast<LinkKind>(linkType);
        // Only the page and the address pass through the form. The file name stays in its own
        // member, so it is still there when the user returns to a file link.
        LinkForm form;
        form.page = pageName;
        form.address = url;
        form = ChangeLinkKind(form, kind);
        pageName = form.page;
        url = form.address;
        ShowLinkControls(kind);
        SelectFirstBookmark();
        // Neither a message nor a file opens in a window of its own.
        if (kind == EmailLink || kind == FileLink) {
            target.clear();
            targetType = 0;
        }
    }
    writeControls();
    UpdateValueBox();
}

void CMenuItemDialog::FocusLinkInput()
{
    // Once the user has chosen the kind: an arrow key on the list only changes it, so that a
    // second arrow key still goes to the list and not to the address history.
    if (linkTypeList->currentIndex() == PageLink)
        selectButton->setFocus();
    else if (linkTypeList->currentIndex() == FileLink)
        fileNameField->setFocus(); // the file name is the text of the URL row here
    else if (linkTypeList->currentIndex() >= 0)
        urlBox->setFocus();
}

void CMenuItemDialog::OnSelectPage()
{
    // Read before the picker opens, so that it starts from the page shown and the final
    // writeControls does not undo unsaved typing.
    readControls();
    CSelectPageDialog picker(this);
    picker.siteStructure = siteStructure;
    picker.pageName = QString::fromStdU16String(pageName);
    if (picker.exec() != QDialog::Accepted)
        return;
    if (CXmlNode* page = picker.selectedPage) {
        pageName = CXmlElement(page).GetAttribute(u"name");
        url = CXmlElement(page).GetAttribute(u"url");
        FillBookmarks(page);
    }
    // The Select button shows only for a page link, so the visible inputs already fit this kind
    // and ShowLinkControls is not needed.
    linkType = PageLink;
    SelectFirstBookmark();
    writeControls();
}

void CMenuItemDialog::OnBrowse()
{
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Choose a File"), QString(), QStringLiteral("All Files (*)"));
    if (path.isEmpty())
        return;
    readControls();
    // Only the path is stored here; accept turns it into a url.
    fileName = path.toStdU16String();
    writeControls();
}

void CMenuItemDialog::OnTargetChanged()
{
    readControls();
    // By targetType. The third entry is empty, so choosing it clears the value box for the user to
    // type a name; choosing the second puts _blank there.
    static const char16_t* const kTargets[] = {u"_self", u"_blank", u""};
    if (targetType >= 0 && targetType < 3)
        target = kTargets[targetType];
    UpdateValueBox();
    writeControls();
}

void CMenuItemDialog::OnBookmarkChanged()
{
    const int index = bookmarkList->currentIndex();
    if (index < 0)
        return;
    readControls();
    // Entry 0 passes an empty bookmark. The url changes in the member first, and writeControls
    // then shows it in the URL box.
    url = WithBookmark(url, bookmarkList->itemText(index).toStdU16String(), static_cast<LinkKind>(linkType));
    writeControls();
}

void CMenuItemDialog::OnIconChanged()
{
    const int index = iconList->currentIndex();
    // The first entry stands for no icon, as does no selection; both store an empty name.
    icon = index <= 0 ? std::u16string() : iconList->itemText(index).toStdU16String();
}

void CMenuItemDialog::accept()
{
    readControls();
    // An item needs a caption; OK is disabled without one, and no other way closes with OK.
    if (text.empty())
        return;
    // Called while the box still holds its own text; the url of a file link is put there only by
    // the writeControls below.
    urlBox->AddToHistory();
    if (linkType == FileLink) {
        LinkForm form;
        form.kind = FileLink;
        form.file = fileName;
        url = WriteLink(form);
    }
    // Writing first keeps a file link's new url from being replaced by the old text of the URL
    // box. Reading back then stores the target in the list's spelling, so a typed _TOP is returned
    // as _top.
    writeControls();
    readControls();
    QDialog::accept();
}
