// An integer field with spin arrows. The range binds only the arrows and the arrow keys; a
// number typed into the field is kept as typed, and reading tells whether it is an integer.
#pragma once

#include <QAbstractSpinBox>

class CNumberField : public QAbstractSpinBox {
    Q_OBJECT
public:
    // fieldId is the number field's own id (on its edit), spinId the arrows' (on the box).
    CNumberField(int fieldId, int spinId, QWidget* parent = nullptr);

    void SetRange(int low, int high);
    int Minimum() const { return minimum; }
    int Maximum() const { return maximum; }

    // Writes the value without thousands separators.
    void SetValue(int value);
    // The field's integer; false when it holds none (an empty field holds none).
    bool ReadValue(int& value) const;

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int minimum = 0;
    int maximum = 100;
};
