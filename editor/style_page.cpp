/*
 * Builds the controls of the Style page and moves values between them and the page's own copy of
 * the settings. Each control takes its setting's name as its object name, and a binder made once
 * the layout is complete does the copying in both directions. Activating the page loads the
 * controls and refills the button icon list when the General page's font has changed. Leaving it
 * stores the controls, or refuses with a message, and then hands the item colours to the General
 * page.
 */
#include "editor/style_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/color_picker.h"
#include "controls/icon_combo_box.h"
#include "editor/general_page.h"
#include "editor/icon_list.h"
#include "editor/number_field.h"
#include "editor/setting_binder.h"

namespace {

// A name's place here is its row in the combo box bound to easingIndex, so inserting or reordering
// entries shifts the rows of those behind them.
const char* const kEasings[] = {"linear",         "ease",           "ease-in",        "ease-out",
                                "ease-in-out",    "cubic-bezier 1", "cubic-bezier 2", "cubic-bezier 3",
                                "cubic-bezier 4", "cubic-bezier 5", "cubic-bezier 6", "cubic-bezier 7",
                                "cubic-bezier 8"};

// A form of label and field rows inside a group box.
class GroupForm {
public:
    explicit GroupForm(const QString& title) : box(new QGroupBox(title)), grid(new QGridLayout(box))
    {
        grid->setColumnStretch(1, 1);
    }
    // The optional second widget shares the field's cell, as the "ms" label does. A labelId of 0
    // means that the label carries no id.
    void AddRow(const QString& label, QWidget* field, QWidget* after = nullptr, int labelId = 0)
    {
        auto* text = new QLabel(label);
        text->setBuddy(field);
        if (labelId)
            text->setProperty("controlId", labelId);
        grid->addWidget(text, row, 0);
        if (after) {
            auto* line = new QHBoxLayout;
            line->addWidget(field);
            line->addWidget(after);
            // Takes up the spare width, so that the field and the widget after it stay together at
            // the left.
            line->addStretch(1);
            grid->addLayout(line, row, 1);
        } else {
            grid->addWidget(field, row, 1, Qt::AlignLeft);
        }
        ++row;
    }
    // Without an alignment the field fills the stretching column, where AddRow keeps it at its own
    // width on the left.
    void AddWideRow(const QString& label, QWidget* field)
    {
        auto* text = new QLabel(label);
        text->setBuddy(field);
        grid->addWidget(text, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    // Call it after the last row: row is then one past the end, and that empty row takes the spare
    // height, which keeps the real rows together at the top.
    void Finish() { grid->setRowStretch(row, 1); }

    // Nothing is deleted here: the grid belongs to the box, and the box gets its owner when
    // BuildLayout puts it into the page's layout.
    QGroupBox* box;
    QGridLayout* grid;
    int row = 0;
};

} // namespace

// With digits 8 pixels wide and a scroll bar extent of 16, this gives 48 + 16 + 16 = 80 pixels.
int CStylePage::FieldWidth() const
{
    // One width for every short field, so that the columns line up: six digits and the arrows.
    return fontMetrics().horizontalAdvance(QStringLiteral("000000")) +
           style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
}

CStylePage::CStylePage(QWidget* parent) : CPropertyPage(QStringLiteral("Style"), parent) { BuildLayout(); }

// Defined here because the unique_ptr needs the complete CSettingBinder to delete it, and the
// header only declares that class.
CStylePage::~CStylePage() = default;

// The name must match the setting's exactly, since the binding goes by it. The control has no
// parent until its group box is laid out on the page.
template <typename Control> Control* CStylePage::AddControl(const char* setting, int id)
{
    auto* control = new Control;
    control->setObjectName(QLatin1String(setting));
    control->setProperty("controlId", id);
    return control;
}

CColorPicker* CStylePage::AddPicker(const char* setting, int id, const char* caption)
{
    auto* picker = AddControl<CColorPicker>(setting, id);
    picker->setText(QString::fromLatin1(caption));
    picker->setToolTip(QString::fromLatin1(caption));
    picker->setFixedWidth(FieldWidth());
    return picker;
}

CNumberField* CStylePage::AddNumber(const char* setting, int fieldId, int spinId)
{
    // The binder gives the field its setting's range.
    auto* field = new CNumberField(fieldId, spinId);
    field->setObjectName(QLatin1String(setting));
    field->setFixedWidth(FieldWidth());
    return field;
}

void CStylePage::BuildLayout()
{
    GroupForm button(QStringLiteral("Button"));
    button.AddRow(QStringLiteral("Background:"), AddPicker("buttonBackgroundColor", IdButtonBackground, "Background"));
    button.AddRow(QStringLiteral("Background hover:"),
                  AddPicker("buttonBackgroundHoverColor", IdButtonBackgroundHover, "Background hover"));
    button.AddRow(QStringLiteral("Icon:"), AddPicker("buttonIconColor", IdButtonIconColor, "Icon"));
    button.AddRow(QStringLiteral("Icon hover:"), AddPicker("buttonIconHoverColor", IdButtonIconHover, "Icon hover"));
    button.AddRow(QStringLiteral("Border:"), AddPicker("buttonBorderColor", IdButtonBorder, "Border"));
    button.AddRow(QStringLiteral("Border hover:"),
                  AddPicker("buttonBorderHoverColor", IdButtonBorderHover, "Border hover"));
    button.AddRow(QStringLiteral("Border width:"),
                  AddNumber("buttonBorderWidth", IdButtonBorderWidth, IdButtonBorderWidthSpin));
    // The second row labelled "Icon:" in this group chooses the icon itself; the earlier one
    // chooses its colour.
    iconList = AddControl<CIconComboBox>("buttonIcon", IdButtonIcon);
    button.AddWideRow(QStringLiteral("Icon:"), iconList);
    button.AddRow(QStringLiteral("Icon size:"), AddNumber("buttonIconSize", IdButtonIconSize, IdButtonIconSizeSpin));
    button.Finish();

    GroupForm items(QStringLiteral("Menu Items"));
    items.AddRow(QStringLiteral("Background:"), AddPicker("itemBackgroundColor", IdItemBackground, "Background"));
    items.AddRow(QStringLiteral("Background alpha:"),
                 AddNumber("itemBackgroundAlpha", IdItemBackgroundAlpha, IdItemBackgroundAlphaSpin));
    items.AddRow(QStringLiteral("Icon:"), AddPicker("itemIconColor", IdItemIconColor, "Icon"));
    items.AddRow(QStringLiteral("Icon hover:"), AddPicker("itemIconHoverColor", IdItemIconHover, "Icon Hover"));
    items.AddRow(QStringLiteral("Border:"), AddPicker("itemBorderColor", IdItemBorder, "Border"));
    items.AddRow(QStringLiteral("Icon size:"), AddNumber("itemIconSize", IdItemIconSize, IdItemIconSizeSpin));
    items.AddRow(QStringLiteral("Border width:"),
                 AddNumber("itemBorderWidth", IdItemBorderWidth, IdItemBorderWidthSpin));
    // A plain line edit and not a number field, because a z-index may also be empty or auto.
    auto* zIndexEdit = AddControl<QLineEdit>("zIndex", IdZIndex);
    zIndexEdit->setFixedWidth(FieldWidth());
    items.AddRow(QStringLiteral("z-index:"), zIndexEdit);
    items.AddRow(QStringLiteral("Wheel size:"), AddNumber("wheelSize", IdWheelSize, IdWheelSizeSpin));
    items.Finish();

    GroupForm animation(QStringLiteral("Animation"));
    easingList = AddControl<QComboBox>("easingIndex", IdEasing);
    for (const char* easing : kEasings)
        easingList->addItem(QString::fromLatin1(easing));
    animation.AddRow(QStringLiteral("Easing:"), easingList, nullptr, IdEasingLabel);
    auto* ms = new QLabel(QStringLiteral("ms"));
    animation.AddRow(QStringLiteral("Duration:"), AddNumber("animationDuration", IdDuration, IdDurationSpin), ms);
    animation.Finish();

    // The labels of the right-hand groups line up with each other.
    items.grid->setColumnMinimumWidth(0, std::max(items.grid->itemAtPosition(1, 0)->widget()->sizeHint().width(),
                                                  animation.grid->itemAtPosition(0, 0)->widget()->sizeHint().width()));
    animation.grid->setColumnMinimumWidth(0, items.grid->columnMinimumWidth(0));

    auto* right = new QVBoxLayout;
    right->addWidget(items.box);
    right->addWidget(animation.box);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(button.box, 1);
    layout->addLayout(right, 1);

    // Comes last, when all the named controls have been placed on the page.
    binder = std::make_unique<CSettingBinder>(*this);
}

bool CStylePage::readControls()
{
    ControlProblem problem;
    if (binder->Store(*this, problem))
        return true;
    Refuse(problem.control, problem.message);
    return false;
}

void CStylePage::Refuse(QWidget* field, const QString& message)
{
    QMessageBox::warning(this, window()->windowTitle(), message);
    // After the sheet has taken the user back to this page.
    QPointer<QWidget> focus = field;
    // The zero timer runs this from the event loop, after the calls now in progress have returned.
    // With the page as context the call is dropped if the page goes first, and the QPointer turns
    // null if only the field does.
    QTimer::singleShot(0, this, [focus] {
        if (!focus)
            return;
        focus->setFocus();
        // Selecting the text lets the user type over the refused value. Other kinds of control
        // just get the focus.
        if (auto* number = qobject_cast<CNumberField*>(focus.data()))
            number->selectAll();
        else if (auto* edit = qobject_cast<QLineEdit*>(focus.data()))
            edit->selectAll();
    });
}

void CStylePage::writeControls() { binder->Load(*this); }

// The controls are reloaded from the settings on each activation, so an edit survives a change of
// page only because OnKillActive has stored it. On the first activation the list can be filled
// twice: once with the font the page was given, and again if the General page's font differs.
void CStylePage::OnSetActive()
{
    writeControls();
    if (!initialised) {
        iconList->setMinimumHeight(easingList->sizeHint().height());
        FillButtonIcons();
    }
    CPropertyPage::OnSetActive();
    // A font chosen on the General page a moment ago is seen here.
    if (generalPage)
        iconFontName = generalPage->iconFontName;
    if (iconList->fontName != iconFontName)
        FillButtonIcons();
}

// The settings must be stored before the colours are passed on, or the General page would draw
// with the previous ones. Returning false reports that the page could not be left.
bool CStylePage::OnKillActive()
{
    if (!readControls())
        return false;
    // The General page draws the items' icons in these colours.
    if (generalPage)
        generalPage->SetItemColors(itemIconColor, itemBackgroundColor);
    return true;
}

// The selection is looked up after each filling, because the same icon can stand at another index
// in another font's list. It comes from the buttonIcon setting, not from the row selected before.
void CStylePage::FillButtonIcons()
{
    FillIconList(*iconList, iconFontName, fontLibraryFolder);
    iconList->setCurrentIndex(FindIconEntry(*iconList, buttonIcon));
    ++fillCount;
}
