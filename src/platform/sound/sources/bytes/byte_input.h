// Bytes that can be asked for by their offset, wherever they come from.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sound {

// A terabyte. No input claims more, so sums of offsets and sizes cannot overflow.
constexpr std::int64_t kLargestInput = std::int64_t{1} << 40;

// What it costs to read somewhere else than straight on.
enum class Access {
    kLocal,       // next to nothing
    kRanges,      // a request to a server
    kSequential,  // the wait for everything before it
};

class ByteInput {
public:
    virtual ~ByteInput() = default;

    // Waits for at least one byte; 0 means the end, a failure or an interruption.
    // Two threads may read an input that has a size.
    virtual std::size_t ReadAt(std::int64_t offset, std::span<char> bytes) = 0;
    // None for a live stream.
    virtual std::optional<std::int64_t> Size() const = 0;
    virtual Access Cost() const { return Access::kLocal; }
    // How many bytes from the start can be read without the network.
    virtual std::int64_t Arrived() const { return Size().value_or(0); }
};

// The bytes of `whole` from `start` up to `end`, or without one up to its own end.
class InputSlice : public ByteInput {
public:
    InputSlice(ByteInput& whole, std::int64_t start, std::optional<std::int64_t> end = {});

    std::size_t ReadAt(std::int64_t offset, std::span<char> bytes) override;
    std::optional<std::int64_t> Size() const override;
    Access Cost() const override { return whole_.Cost(); }

private:
    ByteInput& whole_;
    std::int64_t start_;
    std::optional<std::int64_t> end_;
};

// When a read-through of a file that a failed read has stopped `failures` times in a row is tried again: soon after a
// share that dropped is back, and seldom when a part of the file cannot be read at all.
std::chrono::seconds RetryAfter(int failures);

// Fewer than `count` bytes only at the end. Memory is taken as the bytes come, so `count` may be a file's own claim.
std::string ReadBytes(ByteInput& input, std::int64_t offset, std::size_t count);

// The first `count` of `bytes`, or all of them.
std::span<char> AtMost(std::span<char> bytes, std::int64_t count);

// The number in `width` bytes at `offset`; 0 when they are not all there.
std::uint64_t BigEndian(std::string_view bytes, std::size_t offset, std::size_t width);
std::uint64_t LittleEndian(std::string_view bytes, std::size_t offset, std::size_t width);

}  // namespace sound
