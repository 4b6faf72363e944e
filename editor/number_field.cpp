#include "editor/number_field.h"

#include <QLineEdit>
#include <algorithm>

CNumberField::CNumberField(int fieldId, int spinId, QWidget* parent) : QAbstractSpinBox(parent)
{
    setProperty("controlId", spinId);
    lineEdit()->setProperty("controlId", fieldId);
    setAccelerated(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(false);
}

void CNumberField::SetRange(int low, int high)
{
    // Ordering the bounds here meets the low <= high precondition of std::clamp in stepBy.
    minimum = std::min(low, high);
    maximum = std::max(low, high);
}

void CNumberField::SetValue(int value) { lineEdit()->setText(QString::number(value)); }

bool CNumberField::ReadValue(int& value) const
{
    // Digits with an optional minus, as the field shows a value: "+5" is not read as 5, so what
    // is stored is always what was on the screen.
    const QString text = lineEdit()->text().trimmed();
    if (text.startsWith(QLatin1Char('+')))
        return false;
    bool ok = false;
    const int parsed = text.toInt(&ok, 10);
    if (ok)
        value = parsed;
    return ok;
}

void CNumberField::stepBy(int steps)
{
    // An unreadable field steps from the minimum. With a range of 0 to 100, a typed 250 counts as
    // 100, so one step down gives 99 and one step up gives 100.
    int value = minimum;
    ReadValue(value);
    // Like an up-down control: the arrows start from the nearest value in range.
    const long long stepped = static_cast<long long>(std::clamp(value, minimum, maximum)) + steps;
    SetValue(static_cast<int>(std::clamp<long long>(stepped, minimum, maximum)));
    lineEdit()->selectAll();
}

QValidator::State CNumberField::validate(QString&, int&) const
{
    // Anything may be typed; reading reports a field that is not an integer.
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled CNumberField::stepEnabled() const
{
    int value = minimum;
    if (!ReadValue(value))
        return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    if (value < maximum)
        enabled |= StepUpEnabled;
    if (value > minimum)
        enabled |= StepDownEnabled;
    return enabled;
}
