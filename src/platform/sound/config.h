#pragma once

#include <string>

namespace sound {

// What BASS_SetConfig and BASS_Init have set.
struct Config {
    int buffer_ms = 500;
    int update_period_ms = 100;
    int net_timeout_ms = 5000;
    int net_buffer_ms = 5000;
    int net_prebuffer_percent = 75;
    int midi_voices = 128;
    int midi_rate = 44100;
};

// Any thread may call these.
Config CurrentConfig();
std::string CurrentUserAgent();
void SetMidiRate(int rate);

}  // namespace sound
