/*
 * Shows icon names with their glyphs, in the list and in the closed field alike. The delegate
 * passes each list row and paintEvent passes the current item to DrawItem, so both look the same;
 * DrawItem asks GlyphFor for the glyph and its family. fontName and fontFolder feed that lookup at
 * every draw, and dpiX, fixed at construction, scales the column offsets that drawing and
 * measuring share.
 */
#include "controls/icon_combo_box.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "controls/dpi_scale.h"
#include "core/quarnel_extension.h"
#include "icons/icon_font_discovery.h"
#include "icons/icon_tables.h"

namespace {

int ScreenDpiX(const QWidget* widget)
{
    const QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchX()) : 96;
}

// The list's items, drawn and measured by the box itself.
class IconItemDelegate : public QAbstractItemDelegate {
public:
    explicit IconItemDelegate(CIconComboBox* box) : QAbstractItemDelegate(box), box(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        box->DrawItem(*painter, option.rect, index.row(), option.state & QStyle::State_Selected);
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const QFontMetrics fm(box->font());
        // Must match DrawItem's columns: 24 up to the name, the name itself, then 6 of space on
        // the right. A name 80 pixels wide needs 110 at 96 dpi.
        const int width = box->ScaleForDpi(24) + fm.horizontalAdvance(index.data().toString()) + box->ScaleForDpi(6);
        return QSize(width, box->ItemHeight());
    }

private:
    CIconComboBox* box;
};

} // namespace

CIconComboBox::CIconComboBox(QWidget* parent, int dpi) : QComboBox(parent), dpiX(dpi > 0 ? dpi : ScreenDpiX(parent))
{
    setEditable(false);
    setItemDelegate(new IconItemDelegate(this));
    // A plain list with a scroll bar, not a menu as tall as the screen: libraries have
    // hundreds of icons.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // Takes effect under every style only because the style sheet turned off the menu-like popup,
    // which ignores this limit.
    setMaxVisibleItems(14);
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int CIconComboBox::ScaleForDpi(int value) const { return ::ScaleForDpi(value, dpiX); }

// The glyph text of one icon name and the family to draw it with. A temporary extension
// object answers, as the library's map is read afresh for every drawn item.
QString CIconComboBox::GlyphFor(const QString& icon, QString& family) const
{
    CQuarnelExtension extension;
    extension.iconFontName = fontName;
    extension.fontLibraryFolder = fontFolder;
    family = QString::fromStdU16String(extension.GetFamilyName(fontName)).left(31);
    const QnString name = icon.toStdU16String();
    // These two libraries have lookups of their own; any other name goes through the extension.
    // family is filled in either way.
    if (IsFontAwesome(fontName))
        return QString::fromStdU16String(GetFontAwesomeGlyph(name));
    if (IsMaterialIcons(fontName))
        return QString::fromStdU16String(GetMaterialIconGlyph(name));
    return QString::fromStdU16String(extension.GetIconFontGlyph(fontName, name));
}

void CIconComboBox::DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) const
{
    const QPalette& pal = palette();
    painter.save();
    painter.setClipRect(rect);
    painter.fillRect(rect, pal.color(selected ? QPalette::Highlight : QPalette::Base));
    painter.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));

    // With no current item only the background and a focus frame are drawn. This exit needs its
    // own restore to balance the save above.
    if (index < 0 || index >= count()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect;
        focus.backgroundColor = pal.color(selected ? QPalette::Highlight : QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        painter.restore();
        return;
    }

    const QString text = itemText(index);
    // Row 0 is the owner's "(none)" entry and gets no glyph, yet its name starts in the same
    // column as the others.
    if (index > 0) {
        QString family;
        const QString glyph = GlyphFor(text, family);
        QFont glyphFont(family);
        glyphFont.setFamilies({family});
        // Stops Qt from taking a glyph that the icon font lacks from some other font.
        glyphFont.setStyleStrategy(QFont::NoFontMerging);
        const int dpiY = painter.device() ? painter.device()->logicalDpiY() : 96;
        // 12 points in pixels, with half of 72 added to round: at 96 dpi (1152 + 36) / 72 gives
        // 16. setPixelSize needs a value above 0.
        glyphFont.setPixelSize(std::max(1, (12 * dpiY + 36) / 72));
        glyphFont.setWeight(QFont::Normal);
        painter.setFont(glyphFont);
        QRect glyphRect = rect;
        glyphRect.setWidth(ScaleForDpi(18));
        glyphRect.translate(ScaleForDpi(2), 0);
        painter.drawText(glyphRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, glyph);
    }
    painter.setFont(font());
    // The shifted rectangle reaches past the item's right edge; the clip set above cuts a long
    // name there.
    painter.drawText(rect.translated(ScaleForDpi(24), 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.restore();
}

QSize CIconComboBox::sizeHint() const
{
    QSize hint = QComboBox::sizeHint();
    hint.setWidth(hint.width() + ScaleForDpi(24));
    return hint;
}

QSize CIconComboBox::minimumSizeHint() const
{
    QSize hint = QComboBox::minimumSizeHint();
    hint.setWidth(hint.width() + ScaleForDpi(24));
    return hint;
}

void CIconComboBox::showPopup()
{
    QAbstractItemView* list = view();
    const int frame = 2 * list->frameWidth();
    const int scrollBar = list->verticalScrollBar()->sizeHint().width();
    // Set before the base call opens the list. The scroll bar is counted even when it is not
    // needed: an entry of 110, a bar of 16 and a frame of 2 give 128.
    list->setMinimumWidth(list->sizeHintForColumn(0) + scrollBar + frame);
    QComboBox::showPopup();
}

// The closed box: the style's frame and arrow, the current item drawn into its field.
void CIconComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawItem(painter, field, currentIndex(), hasFocus());
}
