/*
 * Anchors child controls to the dialog's edges. InitLayout records the dialog's size and each
 * listed control's rectangle, and every later resize computes new rectangles from those records.
 * Controls are found by their controlId property at each use rather than through stored pointers,
 * so one that has since been deleted is simply skipped.
 */
#include "editor/resizable_dialog.h"

#include <QEvent>
#include <QResizeEvent>
#include <QSizeGrip>

CResizableDialog::CResizableDialog(QWidget* parent) : QDialog(parent) {}

CResizableDialog::~CResizableDialog() = default;

const CResizableDialog::LayoutEntry* CResizableDialog::GetLayoutTable() const
{
    // The base table holds only the terminator, so a dialog that doesn't override this has no
    // controls of its own to move. It is static because the caller receives a pointer to it.
    static const LayoutEntry none[] = {{-1, 0}};
    return none;
}

QWidget* CResizableDialog::SizeGrip() const { return FindControl(kSizeGripId); }

QWidget* CResizableDialog::FindControl(int controlId) const
{
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        const QVariant id = child->property("controlId");
        // The validity check matters for id 0: a child without the property would otherwise
        // convert to 0 and match.
        if (id.isValid() && id.toInt() == controlId)
            return child;
    }
    return nullptr;
}

void CResizableDialog::InitLayout(bool makeGrip, bool keepMinimum, Qt::WindowFlags addFlags)
{
    // Qt hides a visible widget when its window flags are set, so they are touched only if one is
    // missing.
    if ((windowFlags() & addFlags) != addFlags)
        setWindowFlags(windowFlags() | addFlags);
    records.clear();
    // The reference size and the rectangles below must be taken at the same moment, since
    // ApplyLayout adds the growth from one to the other.
    referenceSize = size();

    if (makeGrip && !FindControl(kSizeGripId)) {
        grip = new QSizeGrip(this);
        grip->setProperty("controlId", kSizeGripId);
        const QSize gripSize = grip->sizeHint();
        grip->setGeometry(QRect(QPoint(width() - gripSize.width(), height() - gripSize.height()), gripSize));
        grip->show();
        gripPresent = true;
        records.push_back({kSizeGripId, MoveX | MoveY | Repaint, grip->geometry()});
    }
    if (keepMinimum) {
        // The size at this point becomes the smallest the user can drag the dialog to.
        minimumTrack = size();
        setMinimumSize(minimumTrack);
    }
    for (const LayoutEntry* entry = GetLayoutTable(); entry && entry->controlId != -1; ++entry)
        if (QWidget* control = FindControl(entry->controlId))
            records.push_back({entry->controlId, entry->flags, control->geometry()});
}

void CResizableDialog::UpdateGrip()
{
    if (gripPresent && grip)
        grip->setVisible(!isMaximized() && !isFullScreen());
}

void CResizableDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        UpdateGrip();
}

void CResizableDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    UpdateGrip();
    // A minimised window's size says nothing about the layout, so the controls stay where they
    // are.
    if (isMinimized() || records.empty())
        return;
    ApplyLayout(event->size());
}

// Each record's flags move its first rectangle's edges by the growth since it was taken;
// edges no flag moves stay where the control is now.
void CResizableDialog::ApplyLayout(QSize clientSize)
{
    // Growth is measured from the recorded size, not from the previous resize, so rounding or
    // clamping never accumulates and returning to that size restores the flagged edges.
    const int dx = clientSize.width() - referenceSize.width();
    const int dy = clientSize.height() - referenceSize.height();
    for (const LayoutRecord& record : records) {
        QWidget* control = FindControl(record.controlId);
        if (!control)
            continue;
        const QRect now = control->geometry();
        const QRect& was = record.rect;
        const bool moveX = record.flags & MoveX;
        const bool moveY = record.flags & MoveY;
        const int left = moveX ? was.x() + dx : now.x();
        const int top = moveY ? was.y() + dy : now.y();
        // A Move flag shifts both edges and keeps the width, while a Size flag shifts only the far
        // one. If the dialog grows from 400 to 460, a control at x 300 with width 80 goes to 360
        // with MoveX, but stays at 300 and becomes 140 wide with SizeX.
        const int right = (moveX || (record.flags & SizeX)) ? was.x() + was.width() + dx : now.x() + now.width();
        const int bottom = (moveY || (record.flags & SizeY)) ? was.y() + was.height() + dy : now.y() + now.height();
        // Shrinking by more than a control's recorded size would give a negative extent, so it
        // stops at 0.
        control->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
        if (record.flags & Repaint)
            control->update();
    }
    update();
}
