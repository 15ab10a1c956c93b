// Bytes cross the pipes to the tests as hexadecimal text, which no code page or line ending can spoil.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

inline std::string ToHex(std::string_view bytes) {
    std::string hex;
    for (const unsigned char byte : bytes) {
        hex += "0123456789abcdef"[byte >> 4];
        hex += "0123456789abcdef"[byte & 15];
    }
    return hex;
}

inline std::string FromHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        unsigned char byte = 0;
        std::from_chars(&hex[i], &hex[i] + 2, byte, 16);
        bytes += static_cast<char>(byte);
    }
    return bytes;
}
