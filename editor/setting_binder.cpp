/*
 * Moves values between a page's controls and its settings, matched by objectName. The constructor
 * collects the controls once; Load and Store then visit the settings and call the LoadControl or
 * StoreControl overload for the value's type, which acts by the control's class. Store runs
 * FirstProblem first, so StoreControl works on input already checked. A setting without a control,
 * or with one its overload does not handle, is passed over.
 */
#include "editor/setting_binder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <climits>

#include "controls/color_picker.h"
#include "controls/icon_combo_box.h"
#include "core/setting_limits.h"
#include "editor/icon_list.h"
#include "editor/number_field.h"

namespace {

// Set on an icon list when the user picks an entry, cleared when the list shows its setting.
constexpr const char* kPicked = "settingPicked";

bool IsSettingName(const QString& name)
{
    for (const char* setting : kStyleSettingNames)
        if (name == QLatin1String(setting))
            return true;
    return false;
}

// An icon list or a plain list, which the binder tells apart.
QComboBox* PlainList(QWidget* control)
{
    // CIconComboBox is itself a QComboBox, so a cast to QComboBox alone would take both.
    return qobject_cast<CIconComboBox*>(control) ? nullptr : qobject_cast<QComboBox*>(control);
}

QString Trimmed(const QLineEdit& edit) { return edit.text().trimmed(); }

} // namespace

CSettingBinder::CSettingBinder(QWidget& page)
{
    // findChildren also returns the inner parts of controls, such as a spin box's own line edit;
    // the name test drops them.
    for (QWidget* control : page.findChildren<QWidget*>()) {
        if (!IsSettingName(control->objectName()))
            continue;
        controls.push_back(control);
        const QByteArray name = control->objectName().toLatin1();
        if (auto* number = qobject_cast<CNumberField*>(control)) {
            const SettingRange* range = FindSettingRange(name.constData());
            // Without a declared range any int passes, and FirstProblem then refuses only what is
            // no integer.
            number->SetRange(range ? range->low : INT_MIN, range ? range->high : INT_MAX);
        } else if (auto* icons = qobject_cast<CIconComboBox*>(control)) {
            // activated comes from the user's choice, not from setCurrentIndex, so loading does
            // not set the mark.
            QObject::connect(icons, &QComboBox::activated, icons, [icons] { icons->setProperty(kPicked, true); });
        }
    }
}

// Null for a setting that has no control; qobject_cast passes null on, so callers need no test of
// their own.
QWidget* CSettingBinder::ControlOf(const char* name) const
{
    for (QWidget* control : controls)
        if (control->objectName() == QLatin1String(name))
            return control;
    return nullptr;
}

// A list of 3 entries shows value 2 as its last entry, and value 3 or -4 as none.
void CSettingBinder::LoadControl(const char* name, int value) const
{
    QWidget* control = ControlOf(name);
    if (auto* number = qobject_cast<CNumberField*>(control))
        number->SetValue(value);
    else if (QComboBox* list = PlainList(control))
        list->setCurrentIndex(value >= 0 && value < list->count() ? value : -1);
}

void CSettingBinder::LoadControl(const char* name, COLORREF value) const
{
    if (auto* picker = qobject_cast<CColorPicker*>(ControlOf(name)))
        picker->SetColor(value);
}

void CSettingBinder::LoadControl(const char* name, const QnString& value) const
{
    QWidget* control = ControlOf(name);
    if (auto* icons = qobject_cast<CIconComboBox*>(control)) {
        // An entry the user picked stays shown; the name it gave back selects the same one.
        if (icons->currentIndex() <= 0 || icons->currentText() != QString::fromStdU16String(value))
            icons->setCurrentIndex(FindIconEntry(*icons, value));
        // The list now shows its setting, so until the next pick StoreControl leaves the stored
        // name alone.
        icons->setProperty(kPicked, false);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(QString::fromStdU16String(value));
    }
}

void CSettingBinder::StoreControl(const char* name, int& value) const
{
    QWidget* control = ControlOf(name);
    // The result can be ignored, as FirstProblem has already read this field successfully.
    if (auto* number = qobject_cast<CNumberField*>(control))
        number->ReadValue(value);
    else if (QComboBox* list = PlainList(control))
        value = list->currentIndex();
}

void CSettingBinder::StoreControl(const char* name, COLORREF& value) const
{
    if (auto* picker = qobject_cast<CColorPicker*>(ControlOf(name)))
        value = picker->GetColor();
}

void CSettingBinder::StoreControl(const char* name, QnString& value) const
{
    QWidget* control = ControlOf(name);
    if (auto* icons = qobject_cast<CIconComboBox*>(control)) {
        if (icons->property(kPicked).toBool()) {
            const int index = icons->currentIndex();
            value = index <= 0 ? QnString() : icons->itemText(index).toStdU16String();
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        value = Trimmed(*edit).toStdU16String();
    }
}

// Only number fields and line edits can fail. A number field keeps whatever number is typed, so
// its range is tested here: 150 in a field of 0 to 100 is refused.
ControlProblem CSettingBinder::FirstProblem() const
{
    for (QWidget* control : controls) {
        const QByteArray name = control->objectName().toLatin1();
        if (auto* number = qobject_cast<CNumberField*>(control)) {
            // A number the published menu cannot honour is refused like one that is no number.
            int value = 0;
            if (!number->ReadValue(value) || value < number->Minimum() || value > number->Maximum())
                return {control, QStringLiteral("Please enter an integer from %1 to %2 for %3.")
                                     .arg(number->Minimum())
                                     .arg(number->Maximum())
                                     .arg(FieldName(control))};
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            const SettingTextForm* form = FindSettingTextForm(name.constData());
            // Tested trimmed, just as StoreControl will store it; a setting without a form takes
            // any text.
            if (form && !form->accepts(Trimmed(*edit).toStdU16String()))
                return {
                    control,
                    QStringLiteral("Please enter %1 for %2.").arg(QLatin1String(form->described), FieldName(control))};
        }
    }
    return {};
}

// The label is found by its buddy link anywhere in the window, and the nearest enclosing group box
// adds its title: "&Icon size:" inside "Button" gives "Icon size (Button)". Without a label that
// part is empty.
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
