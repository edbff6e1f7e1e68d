// The user's number-formatting conventions, read once at start-up.
#pragma once

namespace platform {

// The locale's decimal separator ('.' or ',') and thousands separator (may be ' ' or '\0' for none).
// Both are single 8-bit characters, as the number writers of the engine expect; a separator that
// has no 8-bit form (a narrow no-break space, say) is given as a plain blank.
char localeDecimalPoint();
char localeThousandSeparator();

} // namespace platform
