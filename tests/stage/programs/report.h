// How the stand-ins for the screen readers tell the tests what they were asked: "ready", "stop" or "say HEX", a line
// each.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "hex.h"

inline void Report(const std::string& event) {
    std::fputs((event + "\n").c_str(), stdout);
    std::fflush(stdout);
}

inline void ReportSaid(std::wstring_view text) {
    Report("say " + ToHex({reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)}));
}

inline void WaitForEndOfInput() {
    while (std::getchar() != EOF) {
    }
}
