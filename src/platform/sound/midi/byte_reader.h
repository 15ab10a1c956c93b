#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sound::midi {

// Walks over bytes that may end anywhere. Reading past the end gives zeros and sets Overran.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : rest_(bytes) {}

    bool AtEnd() const { return rest_.empty(); }
    bool Overran() const { return overran_; }
    std::uint8_t Peek() const { return rest_.empty() ? 0 : static_cast<std::uint8_t>(rest_.front()); }

    // Fewer than `count` when the bytes end first.
    std::string_view Take(std::size_t count) {
        overran_ |= count > rest_.size();
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(taken.size());
        return taken;
    }

    std::uint8_t Byte() {
        const std::uint8_t byte = Peek();
        Take(1);
        return byte;
    }

    std::uint32_t BigEndian(int size) {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) value = value << 8 | Byte();
        return value;
    }

    std::uint32_t LittleEndian(int size) {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) value |= std::uint32_t{Byte()} << 8 * i;
        return value;
    }

private:
    std::string_view rest_;
    bool overran_ = false;
};

// The body of the first chunk named `id` in a run of RIFF chunks; empty when there is none.
inline std::string_view FindRiffChunk(std::string_view chunks, std::string_view id) {
    for (ByteReader reader(chunks); !reader.AtEnd();) {
        const bool found = reader.Take(4) == id;
        const std::string_view body = reader.Take(reader.LittleEndian(4));
        if (found) return body;
        reader.Take(body.size() % 2);
    }
    return {};
}

}  // namespace sound::midi
