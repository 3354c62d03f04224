#pragma once

namespace tarnuk {

// The user's locale number format as far as the library uses it: the separators of the
// fixed-point and grouped number texts (dimension values). "." and "," until set otherwise.
struct LocaleNumberFormat {
    char16_t DecimalSeparator = u'.';
    // A NUL separator means no grouping character is inserted.
    char16_t ThousandSeparator = u',';
};

LocaleNumberFormat GetLocaleNumberFormat();
void SetLocaleNumberFormat(const LocaleNumberFormat& format);

} // namespace tarnuk
