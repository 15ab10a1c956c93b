/*
 * Lets a response that can only be read forwards be read by offset, through a window over its
 * latest bytes. ReadAt has Receive fetch blocks until the window reaches the offset; an offset
 * that has already left the window gives 0, as the end does. Receive also queues station texts by
 * position, for TakeTitle to hand out as the reader passes them.
 */
#include "platform/sound/sources/net/live_input.h"

#include <algorithm>

#include "platform/sound/sources/bytes/tag_text.h"

namespace sound {
namespace {

constexpr std::size_t kRememberedBytes = 640 * 1024;
constexpr std::size_t kMaxTitles = 256;

}  // namespace

std::size_t LiveInput::ReadAt(std::int64_t offset, std::span<char> bytes) {
    while (offset - window_offset_ >= std::ssize(window_)) {
        if (!Receive()) return 0;
    }
    return offset < window_offset_ ? 0 : window_.copy(bytes.data(), bytes.size(), offset - window_offset_);
}

bool LiveInput::Receive() {
    char bytes[32 * 1024];
    const std::size_t read = ended_ ? 0 : response_.Read(bytes);
    ended_ = read == 0;
    if (ended_) return false;
    if (const std::string text = response_.TakeStationText(); !text.empty()) {
        // Before the append, since the text belongs where the new bytes begin.
        NoteTitle({window_offset_ + std::ssize(window_), ToUtf8(text)});
    }
    // Trimming only beyond 960 KiB, down to 640 KiB, saves moving the whole window on every read.
    if (window_.size() > kRememberedBytes * 3 / 2) {
        const std::size_t forgotten = window_.size() - kRememberedBytes;
        window_.erase(0, forgotten);
        window_offset_ += forgotten;
    }
    window_.append(bytes, read);
    return true;
}

void LiveInput::NoteTitle(Title title) {
    // A song may be announced twice, but some servers fill every slot with the same text, and that is no news.
    const std::int64_t interval = title.offset - newest_.offset;
    // With texts at 16000 and 32000 the shortest interval is 16000, so the same text at 48000 is
    // filler. After a longer gap it would be queued again.
    const bool filler = title.text == newest_.text && interval <= shortest_interval_;
    shortest_interval_ = std::min(shortest_interval_, interval);
    newest_ = title;
    if (filler) return;
    if (titles_.size() == kMaxTitles) titles_.pop_front();
    titles_.push_back(std::move(title));
}

std::optional<std::string> LiveInput::TakeTitle(std::int64_t offset) {
    std::optional<std::string> text;
    for (; !titles_.empty() && titles_.front().offset <= offset; titles_.pop_front()) {
        // Of several texts passed at once only the last is kept.
        text = std::move(titles_.front().text);
    }
    return text;
}

}  // namespace sound
