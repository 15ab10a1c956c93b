/*
 * Keeps the tags now heard and a list of syncs, and posts the notices of those whose type matches
 * a reported event. Adding, removing and firing share one mutex, while cancelling is done outside
 * it.
 */
#include "platform/sound/channels/stream_events.h"

namespace sound {
namespace {

// Serves only to tell whether the title has changed; it is empty when neither kind is present.
std::string TitleOf(const Tags& tags) {
    std::string title;
    for (const std::uint32_t kind : {BASS_TAG_META, BASS_TAG_OGG}) {
        if (const auto tag = tags.find(kind); tag != tags.end()) title += tag->second;
    }
    return title;
}

}  // namespace

std::shared_ptr<const Tags> StreamEvents::CurrentTags() const {
    std::lock_guard guard(mutex_);
    return tags_;
}

void StreamEvents::AddSync(SoundHandle sync, SoundHandle channel, std::uint32_t type, SYNCPROC* proc, void* user) {
    auto notice = std::make_shared<Notice>([=] { proc(sync, channel, user); });
    std::lock_guard guard(mutex_);
    // The one-time flag is split off so that Fire can compare types for equality.
    syncs_.push_back({sync, channel, type & ~BASS_SYNC_ONETIME, (type & BASS_SYNC_ONETIME) != 0, std::move(notice)});
    // The same lock covers Downloaded, so a sync added around that moment is neither missed nor
    // fired twice.
    if (downloaded_ && syncs_.back().type == BASS_SYNC_DOWNLOAD) syncs_.back().Fire();
}

bool StreamEvents::RemoveSync(SoundHandle channel, SoundHandle sync) {
    return RemoveWhere([=](const Sync& entry) { return entry.channel == channel && entry.handle == sync; });
}

void StreamEvents::RemoveSyncs(SoundHandle channel) {
    RemoveWhere([=](const Sync& entry) { return entry.channel == channel; });
}

bool StreamEvents::RemoveWhere(const std::function<bool(const Sync&)>& matches) {
    std::vector<std::shared_ptr<Notice>> removed;
    {
        std::lock_guard guard(mutex_);
        for (const Sync& sync : syncs_) {
            if (matches(sync)) removed.push_back(sync.notice);
        }
        std::erase_if(syncs_, matches);
    }
    // Cancel may wait for a callback in progress, and that callback may itself need mutex_, for
    // instance to read the tags. Holding the lock here could deadlock.
    for (const auto& notice : removed) notice->Cancel();
    return !removed.empty();
}

void StreamEvents::TagsHeard(std::shared_ptr<const Tags> tags) {
    std::string title = TitleOf(*tags);
    std::lock_guard guard(mutex_);
    // The tags are replaced even when the title is the same, and before the sync fires, so that a
    // callback finds the new ones.
    tags_ = std::move(tags);
    if (title == title_) return;
    title_ = std::move(title);
    Fire(BASS_SYNC_META);
}

void StreamEvents::EndHeard() {
    std::lock_guard guard(mutex_);
    Fire(BASS_SYNC_END);
}

void StreamEvents::Downloaded() {
    std::lock_guard guard(mutex_);
    downloaded_ = true;
    Fire(BASS_SYNC_DOWNLOAD);
}

// The caller holds mutex_.
void StreamEvents::Fire(std::uint32_t type) {
    for (Sync& sync : syncs_) {
        if (sync.type == type) sync.Fire();
    }
}

void StreamEvents::Sync::Fire() {
    // A one-time sync stays in the list after it has fired, so RemoveSync still finds it.
    if (one_time && fired) return;
    fired = true;
    notice->Post();
}

}  // namespace sound
