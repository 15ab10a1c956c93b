/*
 * Keeps the process-wide settings in one store behind one mutex. The BASS_ functions check a value
 * and write it, and the Current functions hand out copies, so a reader holds no lock while it uses
 * them and does not see later changes.
 */
#include "platform/sound/config.h"

#include <algorithm>
#include <mutex>

#include "platform/sound/api/errors.h"
#include "platform/sound/threads/immortal.h"

namespace sound {
namespace {

struct Option {
    std::uint32_t id;
    int Config::*field;
    std::uint32_t lowest;
    std::uint32_t highest;
};

// A new numeric option needs only a row here and a field in Config.
constexpr Option kOptions[] = {
    {BASS_CONFIG_BUFFER, &Config::buffer_ms, 100, 5000},
    {BASS_CONFIG_UPDATEPERIOD, &Config::update_period_ms, 5, 500},
    {BASS_CONFIG_NET_TIMEOUT, &Config::net_timeout_ms, 1, 600'000},
    {BASS_CONFIG_NET_BUFFER, &Config::net_buffer_ms, 100, 600'000},
    {BASS_CONFIG_NET_PREBUF, &Config::net_prebuffer_percent, 0, 100},
    {BASS_CONFIG_MIDI_VOICES, &Config::midi_voices, 1, 1000},
};

struct Store {
    std::mutex mutex;
    Config config;
    std::string user_agent;
};

}  // namespace

Config CurrentConfig() {
    Store& store = Immortal<Store>();
    std::lock_guard guard(store.mutex);
    return store.config;
}

std::string CurrentUserAgent() {
    Store& store = Immortal<Store>();
    std::lock_guard guard(store.mutex);
    return store.user_agent;
}

void SetMidiRate(int rate) {
    Store& store = Immortal<Store>();
    std::lock_guard guard(store.mutex);
    store.config.midi_rate = rate;
}

}  // namespace sound

using namespace sound;

bool BASS_SetConfig(std::uint32_t option, std::uint32_t value) {
    // Nothing is stored for this option: 1 is accepted and any other value refused.
    if (option == BASS_CONFIG_FLOATDSP) return Check(value == 1, BASS_ERROR_ILLPARAM);
    const Option* row = std::ranges::find(kOptions, option, &Option::id);
    if (!Check(row != std::end(kOptions), BASS_ERROR_ILLPARAM)) return false;
    Store& store = Immortal<Store>();
    std::lock_guard guard(store.mutex);
    // Out of range is not an error: a buffer of 20 ms becomes 100. Clamping while still unsigned
    // also keeps huge values within int before the cast.
    store.config.*row->field = static_cast<int>(std::clamp(value, row->lowest, row->highest));
    return true;
}

bool BASS_SetConfigPtr(std::uint32_t option, const char* text) {
    if (!Check(option == BASS_CONFIG_NET_AGENT && text, BASS_ERROR_ILLPARAM)) return false;
    Store& store = Immortal<Store>();
    std::lock_guard guard(store.mutex);
    // The text is copied, so the caller may release it afterwards.
    store.user_agent = text;
    return true;
}
