/*
 * Keeps a list of marks, rising in output time, and interpolates between them. The list is never
 * empty, because Restart leaves one mark and trimming stops at the newest at the latest.
 */
#include "effects/stretch_timeline.h"

#include <algorithm>
#include <cmath>

namespace {

// More than any playback buffer holds.
constexpr double kKeptSeconds = 60;

}  // namespace

void StretchTimeline::Restart(double source) { points_ = {{0, source}}; }

void StretchTimeline::Mark(double output, double source) {
    // Strictly rising output times also keep SourceAt from dividing by zero.
    if (output <= points_.back().output) return;
    points_.push_back({output, std::max(source, points_.back().source)});
    while (points_.front().output < output - kKeptSeconds) points_.pop_front();
}

// With marks at output 0 and 2 for source 0 and 3, output 1 gives 1.5.
double StretchTimeline::SourceAt(double output) const {
    const auto after = std::ranges::upper_bound(points_, output, {}, &Point::output);
    if (after == points_.begin()) return after->source;
    const Point& before = after[-1];
    if (after == points_.end()) return before.source;
    return std::lerp(before.source, after->source, (output - before.output) / (after->output - before.output));
}
