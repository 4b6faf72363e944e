#include "controls/icon_combo_box.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "controls/dpi_scale.h"
#include "controls/icon_glyph.h"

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
    setMaxVisibleItems(14);
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Before the list's own key handling, which only matches the beginning of a name.
    view()->installEventFilter(this);
}

int CIconComboBox::FindContaining(const QString& text) const
{
    for (int i = 1; i < count(); ++i)
        if (itemText(i).contains(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

bool CIconComboBox::EditFilter(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Backspace) {
        filter.chop(1);
        return true;
    }
    const QString text = event.text();
    if (text.isEmpty() || !text.at(0).isPrint() || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    filter += text;
    return true;
}

void CIconComboBox::keyPressEvent(QKeyEvent* event)
{
    // A pause longer than the keyboard interval starts a new search, as the list's own does.
    if (!lastKey.isValid() || lastKey.elapsed() > QApplication::keyboardInputInterval())
        filter.clear();
    // Space on its own opens the list, as on any drop-down list.
    const bool opens = event->key() == Qt::Key_Space && filter.isEmpty();
    if (opens || event->key() == Qt::Key_Backspace || !EditFilter(*event)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    lastKey.start();
    const int found = FindContaining(filter);
    if (found >= 0 && found != currentIndex()) {
        setCurrentIndex(found);
        emit activated(found);
    }
    event->accept();
}

bool CIconComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (EditFilter(*key)) {
            ApplyFilter();
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void CIconComboBox::ApplyFilter()
{
    auto* list = qobject_cast<QListView*>(view());
    if (!list)
        return;
    int first = -1;
    for (int i = 0; i < count(); ++i) {
        const bool shown = filter.isEmpty() || (i > 0 && itemText(i).contains(filter, Qt::CaseInsensitive));
        list->setRowHidden(i, !shown);
        if (shown && first < 0)
            first = i;
    }
    // The current row follows, so that Return takes the first name listed.
    const QModelIndex current = list->currentIndex();
    if (first >= 0 && (!current.isValid() || list->isRowHidden(current.row())))
        list->setCurrentIndex(model()->index(first, modelColumn(), rootModelIndex()));
    update();
}

int CIconComboBox::ScaleForDpi(int value) const { return ::ScaleForDpi(value, dpiX); }

void CIconComboBox::DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) const
{
    const QPalette& pal = palette();
    painter.save();
    painter.setClipRect(rect);
    painter.fillRect(rect, pal.color(selected ? QPalette::Highlight : QPalette::Base));
    painter.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));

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
    if (index > 0) {
        const IconGlyph glyph = GlyphOfIcon(fontName, fontFolder, text);
        QFont glyphFont(glyph.family);
        glyphFont.setFamilies({glyph.family});
        glyphFont.setStyleStrategy(QFont::NoFontMerging);
        const int dpiY = painter.device() ? painter.device()->logicalDpiY() : 96;
        glyphFont.setPixelSize(std::max(1, (12 * dpiY + 36) / 72));
        glyphFont.setWeight(QFont::Normal);
        painter.setFont(glyphFont);
        QRect glyphRect = rect;
        glyphRect.setWidth(ScaleForDpi(18));
        glyphRect.translate(ScaleForDpi(2), 0);
        painter.drawText(glyphRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, glyph.text);
    }
    painter.setFont(font());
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
    list->setMinimumWidth(list->sizeHintForColumn(0) + scrollBar + frame);
    filter.clear();
    ApplyFilter();
    QComboBox::showPopup();
}

void CIconComboBox::hidePopup()
{
    QComboBox::hidePopup();
    filter.clear();
    ApplyFilter();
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
    if (!filter.isEmpty() && view()->isVisible()) {
        // While the open list is filtered, the field shows what it is filtered by.
        painter.fillRect(field, palette().color(QPalette::Base));
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(field.adjusted(ScaleForDpi(2), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QStringLiteral("Filter: %1").arg(filter));
        return;
    }
    DrawItem(painter, field, currentIndex(), hasFocus());
}
