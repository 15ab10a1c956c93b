#include "platform/sound/sources/media.h"

#include "platform/sound/sound.h"
#include "platform/sound/sources/bytes/audio_frames.h"
#include "platform/sound/sources/bytes/tag_blocks.h"
#include "platform/sound/sources/container_demuxer.h"
#include "platform/sound/sources/frame_demuxer.h"
#include "platform/sound/sources/ogg_demuxer.h"

namespace sound {
namespace {

// A station has sent the first of these at once or within a moment.
constexpr std::size_t kFirstLook = 8 * 1024;
constexpr std::size_t kLastLook = 512 * 1024;

// Damage is dealt with here, and a line of text for each bad frame would have no reader.
const bool kQuiet = (av_log_set_level(AV_LOG_QUIET), true);

bool IsOneOf(const AVInputFormat* format, const char* names) { return format && av_match_name(format->name, names); }

// Null unless FFmpeg is fairly sure.
const AVInputFormat* Probe(std::string bytes, const std::string& name) {
    const int size = static_cast<int>(bytes.size());
    bytes.append(AVPROBE_PADDING_SIZE, '\0');
    const AVProbeData data{name.c_str(), reinterpret_cast<unsigned char*>(bytes.data()), size, nullptr};
    int score = AVPROBE_SCORE_RETRY;
    return av_probe_input_format2(&data, 1, &score);
}

// Any run of bare frames is given as MP3.
const AVInputFormat* Identify(ByteInput& content, const std::string& name) {
    // A silent Ogg station would take a minute to fill the first look.
    if (ReadBytes(content, 0, 4) == "OggS") return av_find_input_format("ogg");
    for (std::size_t look = kFirstLook;; look *= 2) {
        const std::string bytes = ReadBytes(content, 0, look);
        const bool whole = bytes.size() < look;
        const AVInputFormat* format = Probe(bytes, "");
        if (format && !IsOneOf(format, "mp3,aac")) return format;
        if (HoldsFrames(bytes, whole)) return av_find_input_format("mp3");
        if (whole || look == kLastLook) {
            format = Probe(bytes, name);
            return IsOneOf(format, "libopenmpt") ? format : nullptr;
        }
    }
}

// The player's own reader passes over ID3v2.2, so FFmpeg's reading of such a tag goes with it.
void AddListForOldId3(ByteInput& input, Tags& tags) {
    const auto id3 = tags.find(BASS_TAG_ID3V2);
    if (id3 == tags.end() || id3->second[3] != 2) return;
    if (const auto reader = OpenContainer(input, *av_find_input_format("mp3"))) tags.merge(reader->Describe().tags);
}

}  // namespace

Media OpenMedia(std::shared_ptr<ByteInput> input, const std::string& name) {
    StoredTags stored = ReadStoredTags(*input);
    Media media{input, std::make_unique<InputSlice>(*input, stored.content_start), nullptr, std::move(stored.tags)};
    const AVInputFormat* format = Identify(*media.content, name);
    if (IsOneOf(format, "mp3")) {
        if (input->Size()) AddListForOldId3(*input, media.tags);
        media.demuxer = OpenFrames(*input, stored.content_start, stored.content_end);
    } else if (IsOneOf(format, "ogg")) {
        media.demuxer = OpenOgg(*input, stored.content_start);
    } else if (format && !IsOneOf(format, "hls")) {
        media.demuxer = OpenContainer(*media.content, *format);
    }
    return media;
}

bool IsHlsPlaylist(ByteInput& input) {
    constexpr std::string_view kSignature = "#EXTM3U";
    return ReadBytes(input, 0, kSignature.size()) == kSignature &&
           IsOneOf(Probe(ReadBytes(input, 0, kLastLook), ""), "hls");
}

}  // namespace sound
