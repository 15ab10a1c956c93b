/*
 * Reads a typed time as parts between colons, or else as one decimal number, and gives it in
 * seconds.
 */
#include "playback/windows/typed_time.h"

#include <cmath>
#include <cwchar>

std::optional<double> ParseTypedTime(const std::wstring& text) {
    // The widths keep an endless row of digits from overflowing.
    long long parts[3] = {};
    // For "90.5" the scan stops at the point with a count of 1, so the text is read again as a
    // decimal number.
    const int count = std::swscanf(text.c_str(), L"%15lld:%15lld:%15lld", &parts[0], &parts[1], &parts[2]);
    double seconds = 0;
    if (count >= 2) {
        // "1:02:03" runs through 1 and 62 to 3723. Parts above 59 are accepted: "90:30" gives
        // 5430.
        for (int i = 0; i < count; ++i) seconds = seconds * 60 + static_cast<double>(parts[i]);
    } else if (std::swscanf(text.c_str(), L"%lf", &seconds) != 1) {
        return std::nullopt;
    }
    // %lf also accepts "inf" and "nan", which isfinite turns away.
    return std::isfinite(seconds) && seconds >= 0 ? std::optional(seconds) : std::nullopt;
}
