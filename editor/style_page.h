// The sheet's "Style" page: the colours, sizes and icon of the toggle button, the look of the
// wheel of items and the opening animation.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "editor/property_page.h"
#include "quarnel/types.h"

class CColorPicker;
class CGeneralPage;
class CIconComboBox;
class CNumberField;
class QComboBox;
class QLineEdit;

class CStylePage : public CPropertyPage {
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

    COLORREF buttonBackgroundColor = 0;
    COLORREF buttonBackgroundHoverColor = 0;
    COLORREF buttonIconColor = 0;
    COLORREF buttonIconHoverColor = 0;
    COLORREF buttonBorderColor = 0;
    COLORREF buttonBorderHoverColor = 0;
    int buttonBorderWidth = 0;
    std::u16string buttonIcon;
    int buttonIconSize = 0;
    COLORREF itemBackgroundColor = 0;
    int itemBackgroundAlpha = 0;
    COLORREF itemIconColor = 0;
    COLORREF itemIconHoverColor = 0;
    COLORREF itemBorderColor = 0;
    int itemIconSize = 0;
    int itemBorderWidth = 0;
    std::u16string zIndex;
    int wheelSize = 0;
    int easingIndex = 0;
    int animationDuration = 0;
    COLORREF itemBackgroundColor2 = 0; // not shown; handed back as it came
    // Only feed the icon list; never written back.
    std::u16string iconFontName;
    std::u16string fontLibraryFolder;

    // Reading fails, with the message shown and the field focused, at a number field that does
    // not hold an integer of its range, or at a z-index that is not empty, auto or a whole number.
    bool readControls();
    void writeControls();

    void OnSetActive() override;
    bool OnKillActive() override;
    QString ManualChapter() const override { return QStringLiteral("style"); }

    // How many times the icon list has been filled (the first time included).
    int IconListFillCount() const { return fillCount; }

private:
    struct NumberBinding {
        CNumberField* field;
        int* value;
    };
    struct ColorBinding {
        CColorPicker* picker;
        COLORREF* value;
    };

    void BuildLayout();
    int FieldWidth() const;
    CColorPicker* AddPicker(int id, const char* caption, COLORREF* value);
    // The field's range is the setting's (core/setting_limits.h).
    CNumberField* AddNumber(int fieldId, int spinId, const char* setting, int* value);
    // Shows why a field cannot be read and takes the user back to it.
    void Refuse(QWidget* field, const QString& message);
    void FillButtonIcons();
    void OnButtonIconChanged();

    std::vector<ColorBinding> colors;
    std::vector<NumberBinding> numbers;
    CIconComboBox* iconList = nullptr;
    QLineEdit* zIndexEdit = nullptr;
    QComboBox* easingList = nullptr;
    int fillCount = 0;
};
