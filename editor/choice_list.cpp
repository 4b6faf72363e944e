#include "editor/choice_list.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

void CChoiceList::hidePopup()
{
    QComboBox::hidePopup();
    // The list reports the picked entry (activated) right after it closes; the choice follows it.
    QPointer<CChoiceList> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->onChosen)
            self->onChosen();
    });
}

void CChoiceList::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Taken here, so that it never reaches the dialog's default button.
        event->accept();
        if (onChosen)
            onChosen();
        return;
    }
    QComboBox::keyPressEvent(event);
}
