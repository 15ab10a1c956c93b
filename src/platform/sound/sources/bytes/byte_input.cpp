/*
 * Provides bounded access to byte inputs: a slice that shifts offsets into a larger input, a
 * reader that gathers short reads into one string, and helpers that cut spans and decode numbers
 * without leaving their bounds.
 */
#include "platform/sound/sources/bytes/byte_input.h"

#include <algorithm>

namespace sound {

InputSlice::InputSlice(ByteInput& whole, std::int64_t start, std::optional<std::int64_t> end)
    : whole_(whole), start_(start), end_(end ? end : whole.Size()) {}

// An offset at or past the end leaves an empty span, and the whole input is then not asked.
std::size_t InputSlice::ReadAt(std::int64_t offset, std::span<char> bytes) {
    if (const auto size = Size()) bytes = AtMost(bytes, *size - offset);
    return bytes.empty() ? 0 : whole_.ReadAt(start_ + offset, bytes);
}

std::optional<std::int64_t> InputSlice::Size() const {
    if (!end_) return {};
    return std::max<std::int64_t>(*end_ - start_, 0);
}

std::chrono::seconds RetryAfter(int failures) {
    constexpr int kLongestDoubling = 10;
    // Failures 1, 2 and 5 give 1, 2 and 16 seconds; from 11 on it stays at 1024. The clamp also
    // keeps the shift valid.
    return std::chrono::seconds(std::int64_t{1} << std::clamp(failures - 1, 0, kLongestDoubling));
}

std::string ReadBytes(ByteInput& input, std::int64_t offset, std::size_t count) {
    constexpr std::size_t kStep = 256 * 1024;
    std::string bytes;
    if (offset < 0) return bytes;
    std::size_t filled = 0;
    while (filled < count) {
        // Grows only once the room is full, so a false claim of a gigabyte costs at most one step
        // beyond what arrived.
        if (filled == bytes.size()) bytes.resize(std::min(count, filled + kStep));
        const std::size_t read = input.ReadAt(offset + filled, std::span(bytes).subspan(filled));
        if (read == 0) break;
        filled += read;
    }
    bytes.resize(filled);
    return bytes;
}

std::span<char> AtMost(std::span<char> bytes, std::int64_t count) {
    return bytes.first(std::clamp<std::int64_t>(count, 0, bytes.size()));
}

std::uint64_t BigEndian(std::string_view bytes, std::size_t offset, std::size_t width) {
    if (offset + width > bytes.size()) return 0;
    std::uint64_t value = 0;
    // The unsigned byte prevents sign extension: 01 FF gives 511.
    for (const unsigned char byte : bytes.substr(offset, width)) value = value << 8 | byte;
    return value;
}

std::uint64_t LittleEndian(std::string_view bytes, std::size_t offset, std::size_t width) {
    if (offset + width > bytes.size()) return 0;
    std::uint64_t value = 0;
    while (width > 0) value = value << 8 | static_cast<unsigned char>(bytes[offset + --width]);
    return value;
}

}  // namespace sound
