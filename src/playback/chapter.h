#pragma once

#include <string>

struct Chapter {
    double start;  // seconds
    std::wstring title;
};
