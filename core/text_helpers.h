// Small text helpers shared by the page output writers.
#pragma once

#include <string>
#include <string_view>

#include "quarnel/types.h"

// n as printed with "%d".
std::u16string FormatInt(int n);
// Field n (from 0) of text split at every separator; empty when there are fewer fields.
std::u16string ExtractField(std::u16string_view text, int n, char16_t separator);
// Appends text unless an equal entry (exact, case-sensitive) is already in the list.
void AddUnique(QnStringArray& list, std::u16string_view text);
// The icon name with every space and full stop made a hyphen.
std::u16string IconClassName(std::u16string_view icon);
// The same appended to out.
void AppendIconClassName(std::u16string& out, std::u16string_view icon);
