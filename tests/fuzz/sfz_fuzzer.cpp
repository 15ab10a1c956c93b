// An SFZ instrument's text, with the files that it includes cut from the same bytes, played with samples made up for
// each name.
#include <string>

#include "midi_playing.h"
#include "platform/sound/midi/builders.h"
#include "platform/sound/midi/sfz_instrument.h"

using namespace sound::midi;

namespace {

// Short or long, mono or stereo, with or without a loop of its own, by its number.
class MadeUpSamples final : public sound::SoundFont::SampleReader {
public:
    Sample Read(const SampleHeader&, std::size_t number, std::size_t maxFrames) override {
        Sample sample;
        const std::size_t frames = std::min<std::size_t>(maxFrames, 50 + number % 7 * 300);
        sample.channels.assign(1 + number % 2, SampleData(frames));
        for (std::size_t i = 0; i < frames; ++i) sample.channels[0][i] = static_cast<std::int16_t>(i * 997);
        sample.rate = number % 3 == 0 ? 0 : 22050;
        if (number % 4 == 1) sample.loop_end = static_cast<std::int64_t>(frames);
        return sample;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Song song = ParseSong(MidiFile({{{0, {0x90, 60, 100}},
                                                  {0, {0x99, 38, 127}},
                                                  {5, {0x90, 60, 20}},
                                                  {10, {0xB0, 64, 127}},
                                                  {20, {0x80, 60, 0}},
                                                  {30, {0xB0, 64, 0}}}}))
                                 .value();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first line is the instrument; an include of a number is what follows that many bytes into the rest.
    const std::size_t split = std::min(bytes.find('\n'), bytes.size());
    const std::string_view rest = bytes.substr(split);
    const auto include = [&](std::string_view name) -> std::optional<std::string> {
        if (name.empty() || name.size() > 6 || name.find_first_not_of("0123456789") != std::string_view::npos) {
            return std::nullopt;
        }
        return std::string(rest.substr(std::min<std::size_t>(std::stoul(std::string(name)), rest.size())));
    };
    const auto exists = [](const std::string& name) { return name.size() % 5 != 0; };
    std::optional<SfzInstrument> instrument = BuildSfzInstrument(ReadSfz(bytes.substr(0, split), include), exists);
    if (!instrument) return 0;
    const auto font =
        std::make_shared<sound::SoundFont>(std::move(instrument->index), 1 << 20, std::make_unique<MadeUpSamples>());
    PlayInPlaces(song, {font, 8000, 8, size % 2 == 0});
    return 0;
}
