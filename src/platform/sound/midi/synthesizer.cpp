#include "platform/sound/midi/synthesizer.h"

#include <algorithm>
#include <utility>

namespace sound::midi {
namespace {

// Some thirty times what a MIDI cable can carry. The rest of a flood is played late, so no block takes long.
constexpr int kMaxEventsInBlock = 64;

}  // namespace

Synthesizer::Synthesizer(const Song& song, SampleBank& samples, const SynthesizerConfig& config,
                         std::int64_t startFrame)
    : song_(song), samples_(samples), config_(config), frame_(startFrame), limiter_(config.rate) {
    CatchUp(static_cast<double>(startFrame) / config_.rate);
    limiter_.Process(MixVoices());
}

void Synthesizer::CatchUp(double seconds) {
    const std::vector<Event>& events = song_.events;
    const auto end =
        std::partition_point(events.begin(), events.end(), [&](const Event& event) { return event.seconds < seconds; });
    // Nothing from before the last reset matters.
    auto event = end;
    while (event != events.begin() && (--event)->type != EventType::kReset) continue;
    for (; event != end; ++event) performance_.Apply(*event);
    next_event_ = static_cast<std::size_t>(end - events.begin());

    for (const Note& note : performance_.HeldNotes()) Strike(note, seconds - note.seconds);
}

StereoBlock Synthesizer::MixVoices() {
    const double middle = static_cast<double>(frame_ + kBlockFrames / 2) / config_.rate;
    frame_ += kBlockFrames;
    for (int i = 0; i < kMaxEventsInBlock && next_event_ < song_.events.size(); ++i) {
        if (song_.events[next_event_].seconds >= middle) break;
        if (const Note* note = performance_.Apply(song_.events[next_event_++])) Strike(*note, 0);
    }
    if (!awaiting_release_.empty()) StrikeReleased();

    StereoBlock mix;
    for (std::list<Voice>* voices : {&voices_, &fading_voices_}) {
        voices->remove_if([](const Voice& voice) { return voice.HasEnded(); });
        for (Voice& voice : *voices) voice.Render(config_.interpolation, mix);
    }
    return mix;
}

void Synthesizer::Strike(const Note& note, double age) {
    StrikeLayers(note, Trigger::kStrike, age);
    if (samples_.Index().has_release_zones) awaiting_release_.push_back(note);
}

void Synthesizer::StrikeLayers(const Note& note, Trigger trigger, double age) {
    for (const Layer& layer : FindLayers(samples_.Index(), note, trigger)) {
        const Sample& sample = samples_.Sample(layer.SampleNumber());
        for (std::size_t channel = 0; channel < sample.channels.size(); ++channel) {
            Voice voice(performance_, note, layer, sample, channel, config_.rate);
            voice.Skip(age);
            EndGroups(voice);
            if (!voice.HasEnded() && MakeRoom(note)) voices_.push_back(std::move(voice));
        }
    }
}

// Layers that sound when the key is let go, by a finger or the pedal.
void Synthesizer::StrikeReleased() {
    std::erase_if(awaiting_release_, [this](const Note& note) {
        if (performance_.IsHeld(note)) return false;
        if (!performance_.IsCutOff(note)) StrikeLayers(note, Trigger::kRelease, 0);
        return true;
    });
}

// This is how a closed hi-hat stops the open one.
void Synthesizer::EndGroups(const Voice& successor) {
    if (successor.Group() == 0) return;
    const Note& note = successor.PlayedNote();
    for (Voice& voice : voices_) {
        const Note& earlier = voice.PlayedNote();
        const bool endedBy = earlier.channel == note.channel && voice.OffBy() == successor.Group();
        if (endedBy && earlier.serial != note.serial) voice.FadeOut();
    }
}

// At the limit, the voice that will be missed least gives way. False when all of them belong to `note` itself.
bool Synthesizer::MakeRoom(const Note& note) {
    if (voices_.size() < config_.max_voices) return true;
    auto victim = voices_.end();
    float least = 0;
    for (auto voice = voices_.begin(); voice != voices_.end() && voice->PlayedNote().serial != note.serial; ++voice) {
        if (victim != voices_.end() && voice->Importance() >= least) continue;
        victim = voice;
        least = voice->Importance();
    }
    if (victim == voices_.end()) return false;

    victim->FadeOut();
    if (victim->HasEnded()) {
        voices_.erase(victim);
    } else {
        fading_voices_.splice(fading_voices_.end(), voices_, victim);
    }
    return true;
}

}  // namespace sound::midi
