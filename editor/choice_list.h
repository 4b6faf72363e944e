// A drop-down list that tells when the user has settled on an entry: Return on the closed list,
// or the open list closing (after a click or Return in it). The arrow keys on the closed list
// still change the entry at once, but are not a choice: whatever follows the choice (the focus
// moving on) waits for it.
#pragma once

#include <QComboBox>
#include <functional>

class CChoiceList : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    std::function<void()> onChosen;

    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
