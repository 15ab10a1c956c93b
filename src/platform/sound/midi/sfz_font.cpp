#include "platform/sound/midi/sfz_font.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "platform/sound/midi/byte_reader.h"
#include "platform/sound/midi/sfz_instrument.h"
#include "platform/sound/sound.h"
#include "platform/sound/sources/bytes/tag_text.h"
#include "platform/sound/sources/open.h"

namespace sound::midi {
namespace {

constexpr std::size_t kFramesInBlock = 4096;
// A file that keeps giving nothing is read no further.
constexpr int kMaxEmptyReads = 64;
constexpr int kMaxChunksSearched = 64;
constexpr std::uint32_t kMaxLoopChunkSize = 1 << 16;

// Names are UTF-8, but older instruments were written in a code page; those are read as Latin-1, so that a region
// of such a name is only dropped when its file does not exist.
std::filesystem::path FromUtf8(const std::string& name) {
    try {
        return std::filesystem::path(std::u8string(name.begin(), name.end()));
    } catch (const std::exception&) {
        std::wstring wide;
        for (const char c : name) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
        return std::filesystem::path(wide);
    }
}

std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    if (error || !file) return std::nullopt;
    // One byte more than the reader takes, so that it finds a longer file too long.
    std::string text(std::min<std::uintmax_t>(size, kMaxSfzTextSize + 1), '\0');
    file.read(text.data(), std::ssize(text));
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

using Loop = std::pair<std::int64_t, std::int64_t>;  // in frames, the end past the loop; both 0 for none

// A "smpl" chunk's first loop.
Loop WaveLoop(std::string_view chunk) {
    ByteReader reader(chunk);
    reader.Take(28);
    if (reader.LittleEndian(4) == 0) return {};
    reader.Take(4 + 8);  // the sampler's own data, the loop's id and type
    const std::int64_t start = reader.LittleEndian(4), end = reader.LittleEndian(4);
    if (reader.Overran() || end < start) return {};
    return {start, end + 1};
}

// The sustain loop of an "INST" chunk, between two markers of the "MARK" chunk.
Loop AiffLoop(std::string_view instrument, std::string_view markers) {
    ByteReader sustain(instrument);
    sustain.Take(8);
    const std::uint32_t mode = sustain.BigEndian(2), first = sustain.BigEndian(2), last = sustain.BigEndian(2);
    if (sustain.Overran() || mode == 0) return {};
    std::int64_t start = -1, end = -1;
    ByteReader reader(markers);
    for (std::uint32_t count = reader.BigEndian(2); count > 0 && !reader.Overran(); --count) {
        const std::uint32_t id = reader.BigEndian(2), position = reader.BigEndian(4);
        const std::uint8_t nameSize = reader.Byte();
        reader.Take(nameSize + (nameSize % 2 == 0));
        if (id == first) start = position;
        if (id == last) end = position;
    }
    if (start < 0 || end <= start) return {};
    return {start, end};
}

// The "smpl" chunk of the WAVE file that a FLAC file was made from, which it keeps in an APPLICATION block.
Loop FlacLoop(std::ifstream& file) {
    constexpr int kApplicationBlock = 2, kLastBlock = 0x80;
    for (int i = 0; i < kMaxChunksSearched; ++i) {
        std::array<char, 4> header{};
        if (!file.read(header.data(), header.size())) break;
        const auto size = static_cast<std::uint32_t>(ByteReader({header.data() + 1, 3}).BigEndian(3));
        if ((header[0] & 0x7F) == kApplicationBlock && size <= kMaxLoopChunkSize) {
            std::string block(size, '\0');
            if (!file.read(block.data(), size)) break;
            ByteReader reader(block);
            if (reader.Take(4) == "riff" && reader.Take(4) == "smpl") {
                const std::uint32_t chunkSize = reader.LittleEndian(4);
                return WaveLoop(reader.Take(chunkSize));
            }
        } else {
            file.seekg(size, std::ios::cur);
        }
        if (header[0] & kLastBlock) break;
    }
    return {};
}

// The loop of LOOPSTART and LOOPLENGTH or LOOPEND comments, in frames, as Ogg and FLAC files may give it.
Loop CommentLoop(const Tags& tags) {
    const auto comments = tags.find(BASS_TAG_OGG);
    if (comments == tags.end()) return {};
    const auto frame = [&](std::string_view prefix) -> std::optional<std::int64_t> {
        const std::string text = FindInPackedList(comments->second, prefix);
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
        return value;
    };
    const auto start = frame("loopstart=");
    if (!start) return {};
    std::optional<std::int64_t> end = frame("loopend=");
    if (const auto length = frame("looplength=")) {
        // A length that would carry past the largest frame number is no loop.
        if (*length > std::numeric_limits<std::int64_t>::max() - *start) return {};
        end = *start + *length;
    }
    if (!end || *end <= *start) return {};
    return {*start, *end};
}

// The loop that a WAVE, AIFF or FLAC file gives its sample. FFmpeg does not tell, except of the comments in `tags`.
Loop ReadFileLoop(const std::filesystem::path& path, const Tags& tags) {
    std::ifstream file(path, std::ios::binary);
    std::array<char, 12> head{};
    if (!file.read(head.data(), head.size())) return {};
    const std::string_view form(head.data(), head.size());
    if (form.starts_with("fLaC")) {
        file.seekg(4);
        if (const Loop loop = FlacLoop(file); loop.second > loop.first) return loop;
    }
    const bool wave = form.starts_with("RIFF") && form.substr(8) == "WAVE";
    const bool aiff = form.starts_with("FORM") && (form.substr(8) == "AIFF" || form.substr(8) == "AIFC");
    if (!wave && !aiff) return CommentLoop(tags);

    std::map<std::string, std::string, std::less<>> chunks;  // of those that may tell
    for (int i = 0; i < kMaxChunksSearched && file; ++i) {
        std::array<char, 8> header{};
        if (!file.read(header.data(), header.size())) break;
        ByteReader reader({header.data(), header.size()});
        const std::string id(reader.Take(4));
        const std::uint32_t size = wave ? reader.LittleEndian(4) : reader.BigEndian(4);
        const bool wanted = wave ? id == "smpl" : id == "INST" || id == "MARK";
        if (wanted && size <= kMaxLoopChunkSize) {
            std::string& body = chunks[id];
            body.resize(size);
            file.read(body.data(), size);
            file.seekg(size % 2, std::ios::cur);
        } else {
            file.seekg(size + size % 2, std::ios::cur);
        }
    }
    return wave ? WaveLoop(chunks["smpl"]) : AiffLoop(chunks["INST"], chunks["MARK"]);
}

std::int16_t ToInteger(float sample) {
    return static_cast<std::int16_t>(std::clamp(std::lround(sample * 32768.0f), -32768L, 32767L));
}

// Each sample is a file of its own, which FFmpeg decodes.
class FileSamples final : public SoundFont::SampleReader {
public:
    explicit FileSamples(std::vector<std::filesystem::path> files) : files_(std::move(files)) {}

    Sample Read(const SampleHeader&, std::size_t number, std::size_t maxFrames) override {
        const std::filesystem::path& path = files_[number];
        std::int64_t tried = 0;
        const auto failed = [&tried] {
            Sample none;
            none.frames_tried = tried;
            return none;
        };
        OpenResult opened = OpenFileSource(path);
        if (!opened.source) return failed();
        Source& source = *opened.source;
        const Format format = source.Info().format;
        if (format.channels < 1 || !IsUsableRate(format.rate)) return failed();

        Sample sample;
        sample.rate = static_cast<std::uint32_t>(format.rate);
        sample.channels.resize(std::min(format.channels, 2));
        const auto channels = static_cast<std::size_t>(format.channels);
        const std::size_t frames = static_cast<std::size_t>(std::max<std::int64_t>(source.Length().value_or(0), 0));
        if (frames * sample.channels.size() > maxFrames) return failed();
        for (SampleData& channel : sample.channels) channel.reserve(frames);

        std::vector<float> block(kFramesInBlock * channels);
        for (int empty = 0; empty < kMaxEmptyReads;) {
            const ReadResult result = source.Read(block.data(), kFramesInBlock);
            empty = result.frames == 0 ? empty + 1 : 0;
            tried += static_cast<std::int64_t>(result.frames * sample.channels.size());
            if (sample.channels[0].size() + result.frames > maxFrames / sample.channels.size()) return failed();
            for (std::size_t c = 0; c < sample.channels.size(); ++c) {
                for (std::size_t i = 0; i < result.frames; ++i)
                    sample.channels[c].push_back(ToInteger(block[i * channels + c]));
            }
            if (result.state == ReadState::kEnded) break;
        }
        if (sample.channels[0].empty()) return failed();
        std::tie(sample.loop_start, sample.loop_end) = ReadFileLoop(path, source.Info().tags);
        return sample;
    }

private:
    const std::vector<std::filesystem::path> files_;
};

}  // namespace

std::shared_ptr<SoundFont> OpenSfzFont(const std::filesystem::path& path) {
    const std::optional<std::string> text = ReadText(path);
    if (!text) return nullptr;
    // Includes and samples are named from the instrument's folder.
    const std::filesystem::path folder = path.parent_path();
    const auto include = [&](std::string_view name) {
        std::string relative(name);
        std::replace(relative.begin(), relative.end(), '\\', '/');
        return ReadText(folder / FromUtf8(relative));
    };
    std::uint64_t storedSize = 0;
    const auto exists = [&](const std::string& name) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(folder / FromUtf8(name), error);
        if (error) return false;
        storedSize += size;
        return true;
    };
    std::optional<SfzInstrument> instrument = BuildSfzInstrument(ReadSfz(*text, include), exists);
    if (!instrument) return nullptr;

    std::vector<std::filesystem::path> files;
    for (const std::string& name : instrument->sample_names) files.push_back(folder / FromUtf8(name));
    return std::make_shared<SoundFont>(std::move(instrument->index), storedSize,
                                       std::make_unique<FileSamples>(std::move(files)));
}

}  // namespace sound::midi
