#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/sound/sources/bytes/byte_input.h"
#include "platform/sound/sources/net/http_client.h"

namespace sound {

// A body of unknown length. It remembers enough of what has passed for a second look at its start. For one thread.
class LiveInput final : public ByteInput {
public:
    explicit LiveInput(HttpResponse response) : response_(std::move(response)) {}

    std::size_t ReadAt(std::int64_t offset, std::span<char> bytes) override;
    std::optional<std::int64_t> Size() const override { return {}; }
    Access Cost() const override { return Access::kSequential; }

    // The newest text, not yet taken, that the station sent for the bytes up to `offset`. In UTF-8.
    std::optional<std::string> TakeTitle(std::int64_t offset);

private:
    struct Title {
        std::int64_t offset;
        std::string text;
    };

    bool Receive();
    void NoteTitle(Title title);

    HttpResponse response_;
    bool ended_ = false;
    std::string window_;
    std::int64_t window_offset_ = 0;

    std::deque<Title> titles_;
    Title newest_{0, {}};
    std::int64_t shortest_interval_ = INT64_MAX;
};

}  // namespace sound
