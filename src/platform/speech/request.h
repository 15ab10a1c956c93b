#pragma once

#include <string>

namespace speech {

// What a reader is asked to do: fall silent if `interrupt`, then say `text` unless it is empty.
struct Request {
    std::wstring text;
    bool interrupt = false;
};

}  // namespace speech
