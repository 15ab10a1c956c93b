// An SFZ instrument's text, with the files that it includes, played with samples made up for each name. The input's
// parts are split at zero bytes: the first is the instrument, and an include of "N" is part N, of "N*R" part N repeated
// R times, so that a short input can make files as large as the reader's bounds.
#include <charconv>
#include <string>
#include <vector>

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
    std::vector<std::string_view> parts;
    for (std::string_view rest = bytes;;) {
        const std::size_t end = rest.find('\0');
        parts.push_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    const auto include = [&](std::string_view name) -> std::optional<std::string> {
        const auto number = [](std::string_view text) -> std::optional<std::size_t> {
            std::size_t value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
            return value;
        };
        const std::size_t star = name.find('*');
        const auto part = number(name.substr(0, star));
        const auto times =
            star == std::string_view::npos ? std::optional<std::size_t>(1) : number(name.substr(star + 1));
        if (!part || *part >= parts.size() || !times) return std::nullopt;
        // A little past the bound of the text, which is as far as the reader may go.
        const std::size_t most = (kMaxSfzTextSize + 2) / std::max<std::size_t>(parts[*part].size(), 1);
        std::string text;
        for (std::size_t i = 0; i < std::min(*times, most); ++i) text += parts[*part];
        return text;
    };
    const auto exists = [](const std::string& name) { return name.size() % 5 != 0; };
    std::optional<SfzInstrument> instrument = BuildSfzInstrument(ReadSfz(parts[0], include), exists);
    if (!instrument) return 0;
    const auto font =
        std::make_shared<sound::SoundFont>(std::move(instrument->index), 1 << 20, std::make_unique<MadeUpSamples>());
    PlayInPlaces(song, {font, 8000, 8, size % 2 == 0});
    return 0;
}
