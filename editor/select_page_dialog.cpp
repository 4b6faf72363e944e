/*
 * Shows the site structure as a tree and hands back the page the user confirms. The constructor
 * only builds and places the controls; the first setVisible(true) runs InitDialog, which records
 * the layout, fills the tree and picks the opening position, so the caller sets the input members
 * before that. Items below the root carry their element and stored name as item data, which
 * selection, search and Confirm read. The item last expanded is remembered in the host's settings
 * for a later opening.
 */
#include "editor/select_page_dialog.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTreeWidget>
#include <vector>

#include "editor/dialog_frame.h"
#include "editor/link_form.h"
#include "editor/untinted_icon_delegate.h"
#include "icons/xml_document.h"

// Q_INIT_RESOURCE has to be used outside any namespace, so this is a global function. The static
// lets the initialiser below and the constructor both call it while the registration runs once.
void InitVelquorResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(velquor);
        return true;
    }();
    (void)done;
}

namespace {

// Whoever links the page picker gets the tree icons too (the General page uses them).
const bool g_resourcesRegistered = (InitVelquorResources(), true);

constexpr int kElementRole = Qt::UserRole + 1; // the element behind an item
constexpr int kNameRole = Qt::UserRole + 2;    // its "name" as stored, for finding

// The view carries its own length, so it is converted by size and need not end in a zero. Case is
// ignored, so "Folder" counts as "folder".
bool IsNamed(CXmlElement node, const char16_t* name)
{
    const std::u16string_view own = node.Name();
    return QString::fromUtf16(own.data(), static_cast<qsizetype>(own.size()))
               .compare(QString::fromUtf16(name), Qt::CaseInsensitive) == 0;
}

bool IsFolder(CXmlNode* node) { return node && IsNamed(CXmlElement(node), u"folder"); }

// The picture drawn for the chosen size; the larger ones let Qt stay sharp on screens that
// it scales itself.
QIcon TreeImage(int resourceId, int size)
{
    QIcon icon;
    for (int px : {16, 24, 32})
        if (px >= size)
            icon.addFile(QStringLiteral(":/velquor/icons/%1-%2.png").arg(resourceId).arg(px), QSize(px, px));
    return icon;
}

QString StoredName(const QTreeWidgetItem* item) { return item->data(0, kNameRole).toString(); }

QSettings HostProfile() { return QSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName()); }

const QString kLastExpandedKey = QStringLiteral("Settings/LastExpanded");

} // namespace

const QString CSelectPageDialog::kPromptText = QString::fromUtf16(kPagePrompt);

CSelectPageDialog::CSelectPageDialog(QWidget* parent) : CResizableDialog(parent)
{
    InitVelquorResources();
    setWindowTitle(QStringLiteral("Select Page"));
    // Resizable, so it keeps its maximise button.
    new CDialogFrame(*this, QStringLiteral("SelectPageDialog"), true);

    tree = new QTreeWidget(this);
    tree->setProperty("controlId", int(IdTree));
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setUniformRowHeights(true);
    tree->setItemDelegate(new CUntintedIconDelegate(tree));

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setProperty("controlId", int(IdOk));
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setProperty("controlId", int(IdCancel));

    // 300 x 254 dialog units: tree at 7,7 filling to 7 above the buttons, 50 x 14 buttons.
    const QFontMetrics fm(font());
    // A horizontal dialog unit is a quarter of the average letter width, a vertical one an eighth
    // of the font height; the added 2 and 4 round to the nearest pixel. With unitX 6, dx(7) is (42
    // + 2) / 4 = 11.
    const int unitX = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
    const int unitY = fm.height();
    auto dx = [unitX](int du) { return (du * unitX + 2) / 4; };
    auto dy = [unitY](int du) { return (du * unitY + 4) / 8; };
    resize(dx(300), dy(254));
    // Where the style's buttons need more room than the dialog units give, the size hint wins, so
    // the label still fits.
    const int buttonWidth = std::max(dx(50), okButton->sizeHint().width());
    const int buttonHeight = std::max(dy(14), okButton->sizeHint().height());
    const int margin = dx(7);
    const int gap = dx(4);
    const int buttonTop = height() - dy(7) - buttonHeight;
    cancelButton->setGeometry(width() - margin - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    okButton->setGeometry(cancelButton->x() - gap - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    tree->setGeometry(margin, dy(7), width() - 2 * margin, buttonTop - dy(7) - dy(7));

    connect(okButton, &QPushButton::clicked, this, &CSelectPageDialog::Confirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] { Confirm(); });
    connect(tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { OnCurrentItemChanged(current); });
}

CSelectPageDialog::~CSelectPageDialog() = default;

const CResizableDialog::LayoutEntry* CSelectPageDialog::GetLayoutTable() const
{
    static const LayoutEntry table[] = {
        {IdTree, SizeX | SizeY}, {IdOk, MoveX | MoveY}, {IdCancel, MoveX | MoveY}, {-1, 0}};
    return table;
}

// Only exactly 96 gives 16: 95 and 120 both give 24, 191 still gives 24, and 192 gives 32.
int CSelectPageDialog::IconSizeForDpi(int dpi) { return dpi == 96 ? 16 : dpi < 192 ? 24 : 32; }

// The root item has no kElementRole data, and an empty QVariant yields a null pointer.
CXmlNode* CSelectPageDialog::ElementOf(const QTreeWidgetItem* item)
{
    return item ? static_cast<CXmlNode*>(item->data(0, kElementRole).value<void*>()) : nullptr;
}

void CSelectPageDialog::setVisible(bool visible)
{
    // Runs before the base class shows the window, so the layout is recorded from the
    // constructor's geometry. Hiding and showing again keeps the filled tree.
    if (visible && !initialised) {
        initialised = true;
        InitDialog();
    }
    CResizableDialog::setVisible(visible);
}

void CSelectPageDialog::InitDialog()
{
    InitLayout(true, true, Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int size = IconSizeForDpi(screen ? qRound(screen->logicalDotsPerInchX()) : 96);
    // FillTree reads this size back to choose its pictures, so it is set first.
    tree->setIconSize(QSize(size, size));

    auto* rootItem = new QTreeWidgetItem(tree, QStringList(QStringLiteral("Web Site")));
    rootItem->setIcon(0, TreeImage(31718, size));
    rootItem->setData(0, kNameRole, QStringLiteral("Web Site"));
    FillTree(rootItem);
    rootItem->setExpanded(true);

    // A wanted page that is not found selects nothing. The remembered item is tried only when no
    // page was given, and the prompt text counts as none.
    if (!pageName.isEmpty() && pageName != kPromptText) {
        if (QTreeWidgetItem* item = FindItem(pageName)) {
            tree->setCurrentItem(item);
            tree->scrollToItem(item);
        }
    } else {
        const QString remembered = HostProfile().value(kLastExpandedKey).toString();
        if (QTreeWidgetItem* item = FindItem(remembered)) {
            tree->scrollToItem(item);
            item->setExpanded(true);
        }
    }
    // Connected after the opening expansions, which are not the user's.
    connect(tree, &QTreeWidget::itemExpanded, this, &CSelectPageDialog::OnExpanded);
}

// Folders and pages, depth first in document order; nothing below elements of other names.
// An explicit stack keeps a deeply nested document from exhausting the call stack.
void CSelectPageDialog::FillTree(QTreeWidgetItem* rootItem)
{
    if (!siteStructure)
        return;
    const int size = tree->iconSize().width();
    const QIcon pageImage = TreeImage(31717, size);
    const QIcon folderImage = TreeImage(131, size);
    struct Pending {
        CXmlElement element;
        QTreeWidgetItem* item;
    };
    std::vector<Pending> stack{{siteStructure->Root(), rootItem}};
    while (!stack.empty()) {
        const Pending next = stack.back();
        stack.pop_back();
        std::vector<Pending> shown;
        for (const CXmlElement child : next.element.Children()) {
            const bool folder = IsNamed(child, u"folder");
            if (!folder && !IsNamed(child, u"page"))
                continue;
            // The stored name stays undecoded beside the decoded text on show; FindItem compares
            // with the stored one.
            const QString name = QString::fromStdU16String(child.GetAttribute(u"name"));
            auto* item = new QTreeWidgetItem(next.item);
            item->setText(0, QString::fromStdU16String(DecodeEntities(child.GetAttribute(u"name"))));
            item->setData(0, kNameRole, name);
            item->setData(0, kElementRole, QVariant::fromValue(static_cast<void*>(child.Node())));
            item->setIcon(0, folder ? folderImage : pageImage);
            shown.push_back({child, item});
        }
        // Items are already in order; the stack only decides whose children come next.
        stack.insert(stack.end(), shown.rbegin(), shown.rend());
    }
}

// Among items of the same name the first in tree order wins. Children go on the stack last to
// first, so that they come off in order.
QTreeWidgetItem* CSelectPageDialog::FindItem(const QString& text) const
{
    if (text.isEmpty() || tree->topLevelItemCount() == 0)
        return nullptr;
    std::vector<QTreeWidgetItem*> stack;
    for (int i = tree->topLevelItemCount() - 1; i >= 0; --i)
        stack.push_back(tree->topLevelItem(i));
    while (!stack.empty()) {
        QTreeWidgetItem* item = stack.back();
        stack.pop_back();
        if (StoredName(item).compare(text, Qt::CaseInsensitive) == 0)
            return item;
        for (int i = item->childCount() - 1; i >= 0; --i)
            stack.push_back(item->child(i));
    }
    return nullptr;
}

// A page enables OK and a folder disables it. The root has no element and leaves the button as it
// was; Confirm checks again.
void CSelectPageDialog::OnCurrentItemChanged(QTreeWidgetItem* item)
{
    if (CXmlNode* element = ElementOf(item))
        okButton->setEnabled(!IsFolder(element));
}

void CSelectPageDialog::OnExpanded(QTreeWidgetItem* item)
{
    // InitDialog opens the root itself, so its expansion need not be remembered.
    if (!item || !item->parent())
        return;
    QSettings profile = HostProfile();
    profile.setValue(kLastExpandedKey, StoredName(item));
}

// Reached from the OK button and from a double-click on any item, so it checks for itself that a
// page is current. selectedPage is set before accept ends the dialog; it points into
// siteStructure, which must outlive its use.
void CSelectPageDialog::Confirm()
{
    CXmlNode* element = ElementOf(tree->currentItem());
    if (!element || IsFolder(element))
        return;
    selectedPage = element;
    accept();
}
