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
#include "core/setting_limits.h"
#include "editor/general_page.h"
#include "editor/icon_list.h"
#include "editor/number_field.h"

namespace {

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
            line->addStretch(1);
            grid->addLayout(line, row, 1);
        } else {
            grid->addWidget(field, row, 1, Qt::AlignLeft);
        }
        ++row;
    }
    void AddWideRow(const QString& label, QWidget* field)
    {
        auto* text = new QLabel(label);
        text->setBuddy(field);
        grid->addWidget(text, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    void Finish() { grid->setRowStretch(row, 1); }

    QGroupBox* box;
    QGridLayout* grid;
    int row = 0;
};

// A field as the user knows it: its label and its group, as in "Icon size (Button)".
QString FieldName(QWidget* field)
{
    QString label;
    for (auto* candidate : field->window()->findChildren<QLabel*>())
        if (candidate->buddy() == field)
            label = candidate->text().remove(QLatin1Char('&')).remove(QLatin1Char(':'));
    for (QWidget* up = field->parentWidget(); up; up = up->parentWidget())
        if (auto* group = qobject_cast<QGroupBox*>(up))
            return QStringLiteral("%1 (%2)").arg(label, group->title());
    return label;
}

} // namespace

int CStylePage::FieldWidth() const
{
    // One width for every short field, so that the columns line up: six digits and the arrows.
    return fontMetrics().horizontalAdvance(QStringLiteral("000000")) +
           style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
}

CStylePage::CStylePage(QWidget* parent) : CPropertyPage(QStringLiteral("Style"), parent) { BuildLayout(); }

CStylePage::~CStylePage() = default;

CColorPicker* CStylePage::AddPicker(int id, const char* caption, COLORREF* value)
{
    auto* picker = new CColorPicker;
    picker->setProperty("controlId", id);
    picker->setText(QString::fromLatin1(caption));
    picker->setToolTip(QString::fromLatin1(caption));
    picker->setFixedWidth(FieldWidth());
    colors.push_back({picker, value});
    return picker;
}

CNumberField* CStylePage::AddNumber(int fieldId, int spinId, const char* setting, int* value)
{
    auto* field = new CNumberField(fieldId, spinId);
    const SettingRange& range = SettingRangeOf(setting);
    field->SetRange(range.low, range.high);
    field->setFixedWidth(FieldWidth());
    numbers.push_back({field, value});
    return field;
}

void CStylePage::BuildLayout()
{
    GroupForm button(QStringLiteral("Button"));
    button.AddRow(QStringLiteral("Background:"), AddPicker(IdButtonBackground, "Background", &buttonBackgroundColor));
    button.AddRow(QStringLiteral("Background hover:"),
                  AddPicker(IdButtonBackgroundHover, "Background hover", &buttonBackgroundHoverColor));
    button.AddRow(QStringLiteral("Icon:"), AddPicker(IdButtonIconColor, "Icon", &buttonIconColor));
    button.AddRow(QStringLiteral("Icon hover:"), AddPicker(IdButtonIconHover, "Icon hover", &buttonIconHoverColor));
    button.AddRow(QStringLiteral("Border:"), AddPicker(IdButtonBorder, "Border", &buttonBorderColor));
    button.AddRow(QStringLiteral("Border hover:"),
                  AddPicker(IdButtonBorderHover, "Border hover", &buttonBorderHoverColor));
    button.AddRow(QStringLiteral("Border width:"),
                  AddNumber(IdButtonBorderWidth, IdButtonBorderWidthSpin, "buttonBorderWidth", &buttonBorderWidth));
    iconList = new CIconComboBox;
    iconList->setProperty("controlId", IdButtonIcon);
    button.AddWideRow(QStringLiteral("Icon:"), iconList);
    button.AddRow(QStringLiteral("Icon size:"),
                  AddNumber(IdButtonIconSize, IdButtonIconSizeSpin, "buttonIconSize", &buttonIconSize));
    button.Finish();

    GroupForm items(QStringLiteral("Menu Items"));
    items.AddRow(QStringLiteral("Background:"), AddPicker(IdItemBackground, "Background", &itemBackgroundColor));
    items.AddRow(QStringLiteral("Background alpha:"), AddNumber(IdItemBackgroundAlpha, IdItemBackgroundAlphaSpin,
                                                                "itemBackgroundAlpha", &itemBackgroundAlpha));
    items.AddRow(QStringLiteral("Icon:"), AddPicker(IdItemIconColor, "Icon", &itemIconColor));
    items.AddRow(QStringLiteral("Icon hover:"), AddPicker(IdItemIconHover, "Icon Hover", &itemIconHoverColor));
    items.AddRow(QStringLiteral("Border:"), AddPicker(IdItemBorder, "Border", &itemBorderColor));
    items.AddRow(QStringLiteral("Icon size:"),
                 AddNumber(IdItemIconSize, IdItemIconSizeSpin, "itemIconSize", &itemIconSize));
    items.AddRow(QStringLiteral("Border width:"),
                 AddNumber(IdItemBorderWidth, IdItemBorderWidthSpin, "itemBorderWidth", &itemBorderWidth));
    zIndexEdit = new QLineEdit;
    zIndexEdit->setProperty("controlId", IdZIndex);
    zIndexEdit->setFixedWidth(FieldWidth());
    items.AddRow(QStringLiteral("z-index:"), zIndexEdit);
    items.AddRow(QStringLiteral("Wheel size:"), AddNumber(IdWheelSize, IdWheelSizeSpin, "wheelSize", &wheelSize));
    items.Finish();

    GroupForm animation(QStringLiteral("Animation"));
    easingList = new QComboBox;
    easingList->setProperty("controlId", IdEasing);
    for (const char* easing : kEasings)
        easingList->addItem(QString::fromLatin1(easing));
    animation.AddRow(QStringLiteral("Easing:"), easingList, nullptr, IdEasingLabel);
    auto* ms = new QLabel(QStringLiteral("ms"));
    animation.AddRow(QStringLiteral("Duration:"),
                     AddNumber(IdDuration, IdDurationSpin, "animationDuration", &animationDuration), ms);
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

    connect(iconList, &QComboBox::activated, this, [this] { OnButtonIconChanged(); });
}

bool CStylePage::readControls()
{
    for (const ColorBinding& binding : colors)
        DDX_PickerColor(true, *binding.picker, *binding.value);
    for (const NumberBinding& binding : numbers) {
        // A number the published menu cannot honour is refused like one that is no number.
        int value = 0;
        const CNumberField& field = *binding.field;
        if (!field.ReadValue(value) || value < field.Minimum() || value > field.Maximum()) {
            Refuse(binding.field, QStringLiteral("Please enter an integer from %1 to %2 for %3.")
                                      .arg(field.Minimum())
                                      .arg(field.Maximum())
                                      .arg(FieldName(binding.field)));
            return false;
        }
        *binding.value = value;
    }
    const std::u16string typedZIndex = zIndexEdit->text().trimmed().toStdU16String();
    if (!IsZIndexValue(typedZIndex)) {
        Refuse(zIndexEdit,
               QStringLiteral("Please enter auto, a whole number or nothing for %1.").arg(FieldName(zIndexEdit)));
        return false;
    }
    zIndex = typedZIndex;
    easingIndex = easingList->currentIndex();
    return true;
}

void CStylePage::Refuse(QWidget* field, const QString& message)
{
    QMessageBox::warning(this, window()->windowTitle(), message);
    // After the sheet has taken the user back to this page.
    QPointer<QWidget> focus = field;
    QTimer::singleShot(0, this, [focus] {
        if (!focus)
            return;
        focus->setFocus();
        if (auto* number = qobject_cast<CNumberField*>(focus.data()))
            number->selectAll();
        else if (auto* edit = qobject_cast<QLineEdit*>(focus.data()))
            edit->selectAll();
    });
}

void CStylePage::writeControls()
{
    for (const ColorBinding& binding : colors)
        DDX_PickerColor(false, *binding.picker, *binding.value);
    for (const NumberBinding& binding : numbers)
        binding.field->SetValue(*binding.value);
    zIndexEdit->setText(QString::fromStdU16String(zIndex));
    easingList->setCurrentIndex(easingIndex >= 0 && easingIndex < easingList->count() ? easingIndex : -1);
}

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

bool CStylePage::OnKillActive()
{
    if (!readControls())
        return false;
    // The General page draws the items' icons in these colours.
    if (generalPage)
        generalPage->SetItemColors(itemIconColor, itemBackgroundColor);
    return true;
}

void CStylePage::FillButtonIcons()
{
    FillIconList(*iconList, iconFontName, fontLibraryFolder);
    iconList->setCurrentIndex(FindIconEntry(*iconList, buttonIcon));
    ++fillCount;
}

void CStylePage::OnButtonIconChanged()
{
    const int index = iconList->currentIndex();
    buttonIcon = index <= 0 ? std::u16string() : iconList->itemText(index).toStdU16String();
}
