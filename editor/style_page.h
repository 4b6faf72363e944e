// The sheet's "Style" page: the colours, sizes and icon of the toggle button, the look of the
// wheel of items and the opening animation.
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "core/style_settings.h"
#include "editor/property_page.h"

class CColorPicker;
class CGeneralPage;
class CIconComboBox;
class CNumberField;
class CSettingBinder;
class QComboBox;

// The page edits a copy of the Style settings (its StyleSettings), which its controls show: each
// control is named for its setting and bound by that name (editor/setting_binder.h). The control
// ids are the dialog's own names for its controls, which the colour pickers' signals carry.
class CStylePage : public CPropertyPage, public StyleSettings {
    Q_OBJECT
public:
    enum ControlId {
        IdButtonBackground = 154,
        IdButtonBackgroundHover = 156,
        IdButtonIconColor = 152,
        IdButtonIconHover = 157,
        IdButtonBorder = 155,
        IdButtonBorderHover = 158,
        IdButtonBorderWidth = 5088,
        IdButtonBorderWidthSpin = 5089,
        IdButtonIcon = 5065,
        IdButtonIconSize = 5078,
        IdButtonIconSizeSpin = 5079,
        IdItemBackground = 5074,
        IdItemBackgroundAlpha = 5084,
        IdItemBackgroundAlphaSpin = 5085,
        IdItemIconColor = 149,
        IdItemIconHover = 151,
        IdItemBorder = 159,
        IdItemIconSize = 5091,
        IdItemIconSizeSpin = 5092,
        IdItemBorderWidth = 5093,
        IdItemBorderWidthSpin = 5094,
        IdZIndex = 5090,
        IdWheelSize = 5082,
        IdWheelSizeSpin = 5083,
        IdEasingLabel = 252,
        IdEasing = 1129,
        IdDuration = 320,
        IdDurationSpin = 324,
    };

    explicit CStylePage(QWidget* parent = nullptr);
    ~CStylePage() override;

    // The sheet's first page, whose font the button icons are taken from.
    CGeneralPage* generalPage = nullptr;

    // Only feed the icon list; never written back.
    std::u16string iconFontName;
    std::u16string fontLibraryFolder;

    // Reading fails, with the message shown and the field focused, at a number field that does
    // not hold an integer of its range, or at a z-index that is not empty, auto or a whole number;
    // the settings are then left as they were.
    bool readControls();
    void writeControls();

    void OnSetActive() override;
    bool OnKillActive() override;
    QString ManualChapter() const override { return QStringLiteral("style"); }

    // How many times the icon list has been filled (the first time included).
    int IconListFillCount() const { return fillCount; }

private:
    void BuildLayout();
    int FieldWidth() const;
    // Each control is named for its setting and carries its id.
    CColorPicker* AddPicker(const char* setting, int id, const char* caption);
    CNumberField* AddNumber(const char* setting, int fieldId, int spinId);
    template <typename Control> Control* AddControl(const char* setting, int id);
    // Shows why a field cannot be read and takes the user back to it.
    void Refuse(QWidget* field, const QString& message);
    void FillButtonIcons();

    std::unique_ptr<CSettingBinder> binder;
    CIconComboBox* iconList = nullptr;
    QComboBox* easingList = nullptr;
    int fillCount = 0;
};
