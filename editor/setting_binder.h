// A page's controls bound to its settings by name, as KDE's dialog manager binds a dialog to its
// configuration: each control's objectName is the member name of the setting it edits
// (core/setting_declarations.h), and the control's class says how it shows the setting:
//   CColorPicker   a colour
//   CNumberField   an integer, read only inside the setting's declared range (binding gives the
//                  field that range, which also bounds its arrows)
//   CIconComboBox  an icon name: the first entry that begins with it is shown, and the name is
//                  taken back only after the user picked an entry, so a name the list lacks stays
//   QComboBox      an integer, the index of the entry; an index the list lacks shows none, and
//                  none is read as -1
//   QLineEdit      a text, read trimmed, and only in the setting's form where it has one
//                  (core/setting_limits.h)
// A setting that has no control keeps its value. The settings bound are the Style page's
// (core/style_settings.h).
#pragma once

#include <QString>
#include <vector>

#include "core/style_settings.h"
#include "quarnel/types.h"

class QWidget;

// A control that cannot be read: the control, for the user to be taken back to, and why.
struct ControlProblem {
    QWidget* control = nullptr;
    QString message;
};

class CSettingBinder {
public:
    // Binds the page's descendants that are named for a setting, in the page's order.
    explicit CSettingBinder(QWidget& page);

    // Each bound control shows its setting.
    template <typename Settings> void Load(const Settings& settings) const
    {
        VisitStyleSettings(settings, [this](const char* name, const auto& value) { LoadControl(name, value); });
    }

    // Reads every bound control into its setting. When a control cannot be read, nothing is
    // read, problem names the first such control in the page's order, and the result is false.
    template <typename Settings> bool Store(Settings& settings, ControlProblem& problem) const
    {
        problem = FirstProblem();
        if (problem.control)
            return false;
        VisitStyleSettings(settings, [this](const char* name, auto& value) { StoreControl(name, value); });
        return true;
    }

    // The bound controls, in the page's order.
    const std::vector<QWidget*>& Controls() const { return controls; }

private:
    QWidget* ControlOf(const char* name) const;
    void LoadControl(const char* name, int value) const;
    void LoadControl(const char* name, COLORREF value) const;
    void LoadControl(const char* name, const QnString& value) const;
    void StoreControl(const char* name, int& value) const;
    void StoreControl(const char* name, COLORREF& value) const;
    void StoreControl(const char* name, QnString& value) const;
    ControlProblem FirstProblem() const;

    std::vector<QWidget*> controls;
};

// A field as the user knows it: its label and its group, as in "Icon size (Button)".
QString FieldName(QWidget* field);
