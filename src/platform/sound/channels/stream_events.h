#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sound/sound.h"
#include "platform/sound/source.h"
#include "platform/sound/threads/notice.h"

namespace sound {

// The tags of a stream as they are being heard, and the syncs that tell of it. A tempo stream shares them with its
// source, so both answer alike and a sync works on either. Any thread but the device thread may call.
class StreamEvents {
public:
    explicit StreamEvents(Tags tags) : tags_(std::make_shared<Tags>(std::move(tags))) {}

    std::shared_ptr<const Tags> CurrentTags() const;

    void AddSync(SoundHandle sync, SoundHandle channel, std::uint32_t type, SYNCPROC* proc, void* user);
    // Both wait for a call in progress on another thread.
    bool RemoveSync(SoundHandle channel, SoundHandle sync);
    void RemoveSyncs(SoundHandle channel);

    void TagsHeard(std::shared_ptr<const Tags> tags);
    void EndHeard();
    void Downloaded();

private:
    struct Sync {
        SoundHandle handle;
        SoundHandle channel;
        std::uint32_t type;
        bool one_time;
        std::shared_ptr<Notice> notice;
        bool fired = false;

        void Fire();
    };

    void Fire(std::uint32_t type);
    bool RemoveWhere(const std::function<bool(const Sync&)>& matches);

    mutable std::mutex mutex_;
    std::shared_ptr<const Tags> tags_;
    std::string title_;  // the one last announced
    bool downloaded_ = false;
    std::vector<Sync> syncs_;
};

}  // namespace sound
