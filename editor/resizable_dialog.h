// A dialog whose controls stay anchored to its edges as it is resized. The derived dialog names
// its controls (by their controlId property) and how each follows the size in a layout table.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <vector>

class QSizeGrip;

class CResizableDialog : public QDialog {
    Q_OBJECT
public:
    enum LayoutFlag { SizeX = 1, SizeY = 2, MoveX = 4, MoveY = 8, Repaint = 16 };
    // The id of the dialog's own size grip.
    static constexpr int kSizeGripId = 59393;

    struct LayoutEntry {
        int controlId;
        int flags;
    };
    struct LayoutRecord {
        int controlId;
        int flags;
        QRect rect; // as first laid out, in client coordinates
    };

    explicit CResizableDialog(QWidget* parent = nullptr);
    ~CResizableDialog() override;

    // The derived dialog's table, ending with {-1, 0}.
    virtual const LayoutEntry* GetLayoutTable() const;

    QWidget* SizeGrip() const;
    // The direct child with that controlId, or null.
    QWidget* FindControl(int controlId) const;

protected:
    // Takes the records from the controls' current places; the derived dialog calls it once
    // its controls are placed, before the dialog is first shown.
    void InitLayout(bool makeGrip, bool keepMinimum, Qt::WindowFlags addFlags);
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyLayout(QSize clientSize);
    void UpdateGrip();

    std::vector<LayoutRecord> records;
    QSize referenceSize;
    QSize minimumTrack;
    QPointer<QSizeGrip> grip;
    bool gripPresent = false;
};
