#pragma once

#include <functional>
#include <memory>

#include "platform/sound/threads/fair_lock.h"

namespace sound {

// A call into the player, made on the layer's notice thread, where it holds up no sound however long it takes.
class Notice : public std::enable_shared_from_this<Notice> {
public:
    explicit Notice(std::function<void()> call) : call_(std::move(call)) {}

    // Has the call made once more, after those that were posted earlier.
    void Post();
    // No call starts afterwards. Waits for one in progress, unless it comes from that very call.
    void Cancel();

private:
    class Courier;

    const std::function<void()> call_;
    FairLock calling_;
    bool cancelled_ = false;
};

}  // namespace sound
