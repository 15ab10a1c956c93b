/*
 * Works out angles and mixing shares for the virtual speakers, and turns an angle into a
 * direction, without keeping state.
 */
#include "effects/spatial_layout.h"

#include <cmath>
#include <numbers>

std::array<VirtualSpeaker, 2> PlaceBinauralSpeakers(float width, float rotation) {
    constexpr float kGain = 0.707f;
    return {{{-width - rotation, 1, 0, kGain}, {width - rotation, 0, 1, kGain}}};
}

std::array<VirtualSpeaker, 6> PlaceSurroundSpeakers(float width, float rotation, bool rearSpeaker) {
    // With a width of 60, the surrounds stand 150 degrees to each side if there is a rear speaker,
    // and 109.8 otherwise.
    const float surround = rearSpeaker ? 180 - width * 0.5f : 90 + width * 0.33f;
    const float level = rearSpeaker ? 0.33f : 0.38f;
    // The negative shares halve what both sides have in common: equal samples of 1 give 1 - 0.5 =
    // 0.5 in each surround, before the gain.
    return {{
        {rotation - width, 1, 0, 0.9f * level},
        {rotation + width, 0, 1, 0.9f * level},
        {rotation, 0.3f, 0.3f, 0.7f * level},
        {rotation - surround, 1, -0.5f, level},
        {rotation + surround, -0.5f, 1, level},
        {rotation + 180, 0.45f, 0.45f, rearSpeaker ? level : 0},
    }};
}

binaural::Vector ComputeSourceDirection(float azimuth, binaural::Vector listener) {
    const float angle = azimuth * std::numbers::pi_v<float> / 180;
    const binaural::Vector way{std::sin(angle) - listener.x, -listener.y, -std::cos(angle) - listener.z};
    const float length = std::hypot(way.x, way.y, way.z);
    // Too short to divide by.
    if (length < 0.0001f) return {0, 0, -1};
    return {way.x / length, way.y / length, way.z / length};
}
