#pragma once
// The texts of the date and clock read-outs.
#include <string>
#include <string_view>

#include "platform/forms/Services.h"

namespace app {

// "mm-dd-yy": month, day and two-digit year, two digits each.
std::string DateText(const platform::DateTime& now);

// "HH:MM:SS" with hours 00 to 23, the parts joined by `separator`.
std::string TimeText(const platform::DateTime& now, char separator);

// The separator a formatted time puts after its first number, when that is a
// printable ASCII sign; otherwise a colon.
char TimeSeparatorOf(std::string_view formattedTime);

// The user's locale's time separator, a colon where the locale has none.
char LocaleTimeSeparator();

}  // namespace app
