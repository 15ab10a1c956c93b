/*
 * Follows SFZ instruments from their text to the sound they make. The reader tests compare the
 * opcodes of each region after headers, defines and includes have been worked in; the next ones
 * look at the zones built from them. The playing tests write samples and an instrument into a
 * temporary folder with SfzFolder, load it as a font, and let Played render a short track whose
 * pitch and level are measured. The last tests feed in input that is broken or too large, which
 * has to be refused or stay silent.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/sound/midi/midi_source.h"
#include "platform/sound/midi/playing.h"
#include "platform/sound/midi/sfz_instrument.h"
#include "platform/sound/midi/sfz_reader.h"

namespace sound::midi {
namespace {

// Stands in for the disk: an include finds its text in `files` by its exact name, and a name that
// is not there counts as a missing file.
std::vector<SfzOpcodes> Read(std::string_view text, std::map<std::string, std::string> files = {}) {
    return ReadSfz(text, [&](std::string_view name) -> std::optional<std::string> {
        const auto found = files.find(std::string(name));
        if (found == files.end()) return std::nullopt;
        return found->second;
    });
}

TEST(SfzReader, RegionsInheritFromTheirHeaders) {
    const auto regions = Read(R"(
        <control> default_path=samples\
        <global> volume=-3 tune=5
        <group> lokey=c4 hikey=60 /* a comment
            that spans lines */ tune=7
        <region> sample=piano a4.wav key=69 // tune=9
        <region> sample=loud.flac tune=-2 transpose=1<region>sample=x.wav
        <group> ampeg_release=2
        <region> sample=last.wav pan=+50
        <curve> v000=0
        <master> pan=10
        <region> sample=mastered.wav)");
    ASSERT_EQ(regions.size(), 5u);
    // A region gets the opcodes of the headers above it, and the nearest one wins. A new group
    // forgets the group before it, so tune falls back from 7 to the global 5, and a new master
    // forgets the group too, so ampeg_release is gone. `key` sets both ends of the range and the
    // center over inherited values. The curve's opcode lands in no region.
    const SfzOpcodes expected[] = {
        {{"default_path", "samples\\"},
         {"volume", "-3"},
         {"tune", "7"},
         {"lokey", "69"},
         {"hikey", "69"},
         {"pitch_keycenter", "69"},
         {"sample", "piano a4.wav"},
         {"key", "69"}},
        {{"default_path", "samples\\"},
         {"volume", "-3"},
         {"tune", "-2"},
         {"lokey", "c4"},
         {"hikey", "60"},
         {"sample", "loud.flac"},
         {"transpose", "1"}},
        {{"default_path", "samples\\"},
         {"volume", "-3"},
         {"tune", "7"},
         {"lokey", "c4"},
         {"hikey", "60"},
         {"sample", "x.wav"}},
        {{"default_path", "samples\\"},
         {"volume", "-3"},
         {"tune", "5"},
         {"ampeg_release", "2"},
         {"sample", "last.wav"},
         {"pan", "+50"}},
        {{"default_path", "samples\\"}, {"volume", "-3"}, {"tune", "5"}, {"pan", "10"}, {"sample", "mastered.wav"}},
    };
    for (std::size_t i = 0; i < regions.size(); ++i) EXPECT_EQ(regions[i], expected[i]) << i;

    // Lines may end in carriage returns, which once held the reader up for ever.
    const auto windows = Read("<region>\r\nsample=a b.wav\r\r\n\r\ntune=3\r");
    ASSERT_EQ(windows.size(), 1u);
    // The space inside the name stays, while the carriage returns after it are dropped.
    EXPECT_EQ(windows[0], (SfzOpcodes{{"sample", "a b.wav"}, {"tune", "3"}}));
}

TEST(SfzReader, DefinesAndIncludes) {
    const auto regions = Read(R"(#define $KEY 62
        #define $KEYS 70
        #define $COMMON common
        #include "$COMMON.sfz"
        <region> sample=a.wav key=$KEY hikey=$KEYS lokey=$KEYSX
        #include "missing.sfz")",
                              {{"common.sfz", "<region> sample=common.wav key=$KEY\n#include \"common.sfz\""}});
    // One region comes from common.sfz, which sees the defines of the file that includes it. Its
    // include of itself adds nothing, and neither does the missing file. The longest name that
    // fits is replaced, so $KEYSX is $KEYS followed by an X, not $KEY followed by SX.
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].at("key"), "62");
    EXPECT_EQ(regions[1].at("key"), "62");
    EXPECT_EQ(regions[1].at("hikey"), "70");
    EXPECT_EQ(regions[1].at("lokey"), "70X");

    // Each file includes the next, and the last the first: the loop and the depth both end.
    std::map<std::string, std::string> chain;
    for (int i = 0; i < 40; ++i) {
        chain[std::to_string(i)] = "<region> sample=s.wav\n#include \"" + std::to_string((i + 1) % 40) + "\"\n";
    }
    // The text itself has no region and each file that is read adds one, so the count is the depth
    // that was reached.
    EXPECT_EQ(Read("#include \"0\"", chain).size(), std::size_t{kMaxSfzIncludeDepth});
    // Here one file goes by two names and each includes both, so the work could double at every
    // level. The bound on the count keeps that from happening.
    std::map<std::string, std::string> self = {{"a", "<region> sample=s.wav\n#include \"a\"\n#include \"./a\""},
                                               {"./a", "#include \"a\"\n#include \"./a\""}};
    EXPECT_LE(Read("#include \"a\"", self).size(), std::size_t{kMaxSfzIncludeDepth});
}

TEST(SfzReader, KeysByNumberOrName) {
    const struct {
        const char* text;
        // Octaves start at c, and c-1 is key 0, so c4 is (4 + 1) * 12 = 60 and g9 is 10 * 12 + 7 =
        // 127. c-2 would be below 0. Plain numbers are not names and give nothing here.
        std::optional<int> key;
    } kCases[] = {{"c4", 60},
                  {"C4", 60},
                  {"c#4", 61},
                  {"db4", 61},
                  {"a-1", 9},
                  {"g9", 127},
                  {"c-2", std::nullopt},
                  {"h3", std::nullopt},
                  {"c4x", std::nullopt},
                  {"60", std::nullopt},
                  {"", std::nullopt}};
    for (const auto& test : kCases) EXPECT_EQ(ParseSfzKey(test.text), test.key) << test.text;
}

TEST(SfzInstrument, LeavesOutWhatCannotSound) {
    // The second argument tells which samples exist: all but gone.wav.
    const auto build = [](std::string_view text) {
        return BuildSfzInstrument(Read(text), [](const std::string& name) { return name != "gone.wav"; });
    };
    // An instrument is made only if at least one region can sound. These fail for want of a
    // region, a sample that exists, or a key or velocity that could ever match.
    EXPECT_FALSE(build(""));
    EXPECT_FALSE(build("<region> sample=gone.wav"));
    EXPECT_FALSE(build("<region> key=60"));
    EXPECT_FALSE(build("<region> sample=a.wav lokey=70 hikey=60"));
    EXPECT_FALSE(build("<region> sample=a.wav hikey=-1"));
    EXPECT_FALSE(build("<region> sample=a.wav lovel=128"));
    EXPECT_FALSE(build(std::string(1000, '\0') + "\xFF<<>>==\x01<region"));

    const auto instrument = build(R"(<region> sample=gone.wav <region> sample=dir\a.wav lokey=-5 hikey=1000000000
        <region> default_path=dir/ sample=a.wav key=c4 <region> sample=b.wav)");
    ASSERT_TRUE(instrument);
    // `dir\a.wav` and `a.wav` under the default path `dir/` are the same file, so it is listed
    // once. The path was set within a region and does not reach the next one, which asks for plain
    // b.wav.
    EXPECT_EQ(instrument->sample_names, (std::vector<std::string>{"dir/a.wav", "b.wav"}));
    const std::vector<Zone>& zones = instrument->index.instruments.at(0).zones;
    ASSERT_EQ(zones.size(), 3u);
    // A range holds its high key above its low one. The limits -5 and 1000000000 are brought to 0
    // and 127, which makes 127 << 8 | 0.
    EXPECT_EQ(zones[0].amounts[kKeyRange], 127 << 8);
    EXPECT_EQ(zones[1].amounts[kKeyRange], 60 << 8 | 60);
    // Both zones point to the one shared sample.
    EXPECT_EQ(zones[1].target, zones[0].target);
    // One preset, which the drum channel plays too.
    EXPECT_EQ(instrument->index.presets.size(), 2u);
}

// Samples are written beside the instrument, as 16-bit WAVE files at 44100 Hz.
class SfzFolder {
public:
    // The path is the same for each instance, so only one may be alive at a time. The accent in it
    // makes each load go through a path that is not plain ASCII.
    SfzFolder() : folder_(std::filesystem::temp_directory_path() / L"sfz \u00e9") {
        std::filesystem::create_directories(folder_ / "samples");
        // 441 Hz, with a loop of ten periods.
        WriteWave("samples/sine.wav", {TestFont::Sine(100)}, std::pair{100, 1099});
        // Without a loop of its own, to show what happens when neither the file nor the region has
        // one, and that a region can bring its own.
        WriteWave("samples/plain.wav", {TestFont::Sine(100)});
        WriteWave(L"samples/\u00e9t\u00e9.wav", {TestFont::Sine(100)}, std::pair{100, 1099});
        WriteWave("samples/fifth.wav", {TestFont::Sine(100 / 1.5)});
        // The right channel is silent, so any sound there has been moved over from the left.
        WriteWave("samples/stereo.wav", {TestFont::Sine(100), std::string(TestFont::kFrames * 2, '\0')});
        // Markers lie between frames, so the end marker is 1100 where the WAVE loop names 1099 as
        // its last frame. Both loops are 1000 frames long.
        WriteAiff("samples/sine.aif", TestFont::Sine(100), {100, 1100});
    }
    ~SfzFolder() { std::filesystem::remove_all(folder_); }

    // Overwrites the same instrument file on each call. Gives null if the font is refused, which
    // the tests on broken input rely on.
    std::shared_ptr<SoundFont> Font(const std::string& text) const {
        Write("instrument.sfz", text);
        return LoadSoundFont(folder_ / "instrument.sfz");
    }
    // Binary mode keeps line ends and odd bytes as they are. The stream is a temporary that closes
    // with the statement, so the file is complete before it is loaded.
    void Write(const std::filesystem::path& name, const std::string& content) const {
        std::ofstream(folder_ / name, std::ios::binary) << content;
    }

private:
    // The channels must be equally long, as the first one sets the number of frames.
    void WriteWave(const std::filesystem::path& name, const std::vector<std::string>& channels,
                   std::optional<std::pair<int, int>> loop = std::nullopt) const {
        std::string data;
        // Interleaves the channels one 16-bit sample, two bytes, at a time.
        for (std::size_t i = 0; i < channels[0].size(); i += 2) {
            for (const std::string& channel : channels) data += channel.substr(i, 2);
        }
        const auto count = static_cast<int>(channels.size());
        // Format 1 is plain PCM. The bytes per second and per frame follow from the channels:
        // 176400 and 4 for stereo, 88200 and 2 for mono.
        std::string body =
            "WAVE" + RiffChunk("fmt ", LittleEndian(1, 2) + LittleEndian(count, 2) + LittleEndian(TestFont::kRate, 4) +
                                           LittleEndian(TestFont::kRate * 2 * count, 4) + LittleEndian(2 * count, 2) +
                                           LittleEndian(16, 2));
        body += RiffChunk("data", data);
        if (loop) {
            // The zeros before the count are fields about the device and the key, left unset. The
            // loop itself starts with an identifier and a type, where 0 means forward, and ends
            // with a play count of 0, which means without end. Its last frame is part of the loop.
            body += RiffChunk("smpl", std::string(28, '\0') + LittleEndian(1, 4) + std::string(12, '\0') +
                                          LittleEndian(loop->first, 4) + LittleEndian(loop->second, 4) +
                                          std::string(8, '\0'));
        }
        std::ofstream(folder_ / name, std::ios::binary) << RiffChunk("RIFF", body);
    }

    // With a sustain loop between two markers.
    void WriteAiff(const char* name, const std::string& frames, std::pair<int, int> loop) const {
        std::string data;
        // AIFF stores samples with the high byte first, so each pair of bytes is swapped.
        for (std::size_t i = 0; i < frames.size(); i += 2) data += {frames[i + 1], frames[i]};
        const auto chunk = [](const std::string& id, const std::string& body) {
            return id + BigEndian(body.size(), 4) + body;
        };
        const std::string rate = "\x40\x0E\xAC\x44" + std::string(6, '\0');  // 44100 as an 80-bit float
        const std::string marker = std::string("\x04name") + '\0';           // padded to an even size
        std::string body =
            "AIFF" + chunk("COMM", BigEndian(1, 2) + BigEndian(frames.size() / 2, 4) + BigEndian(16, 2) + rate);
        // Two markers, numbered 1 and 2, each with a position in frames and a name. The loop
        // refers to them by number.
        body += chunk("MARK", BigEndian(2, 2) + BigEndian(1, 2) + BigEndian(loop.first, 4) + marker + BigEndian(2, 2) +
                                  BigEndian(loop.second, 4) + marker);
        // The sustain loop is mode 1, forward, from marker 1 to marker 2. The fields around it
        // stay 0.
        body += chunk(
            "INST", std::string(8, '\0') + BigEndian(1, 2) + BigEndian(1, 2) + BigEndian(2, 2) + std::string(8, '\0'));
        // The eight zero bytes are the offset and block size that come before the sound data.
        body += chunk("SSND", std::string(8, '\0') + data);
        std::ofstream(folder_ / name, std::ios::binary) << chunk("FORM", body);
    }

    const std::filesystem::path folder_;
};

// Renders a track through an opened font to its end and keeps both channels, so that panning can
// be measured as well as pitch and level.
class Played {
public:
    Played(const std::shared_ptr<SoundFont>& font, Track track) {
        // Closes the track at 1500 ms or at its last message, whichever is later. The track must
        // not be empty, since its last message is looked at.
        track.push_back({std::max(1500, track.back().tick), {0xFF, 0x2F, 0}});
        const auto source = MakeSongSource(ParseSong(MidiFile({track})).value(), {font, kOutputRate, 128, false});
        std::vector<float> block(2 * 1000);
        // The state is checked only after the frames of a read are kept, so those that come with
        // the last read are not lost.
        for (ReadResult result; result.state == ReadState::kMore;) {
            result = source->Read(block.data(), 1000);
            for (std::size_t i = 0; i < result.frames; ++i) {
                left_.push_back(block[2 * i]);
                right_.push_back(block[2 * i + 1]);
            }
        }
    }

    // Of the 50 ms from there, in either channel.
    double Decibels(int from, bool right = false) const {
        double sum = 0;
        for (const double sample : Window(from, right)) sum += sample * sample;
        // The tiny addend keeps the logarithm finite when all samples are 0. The result of -300 is
        // then raised to kSilence, so silent cases can be compared for equality.
        return std::max(10 * std::log10(sum / (kOutputRate / 20) + 1e-30), kSilence);
    }
    // Measures the pitch in cents against the 441 Hz of the samples, from the rising zero
    // crossings in the left channel. Each crossing is placed between two frames by a straight
    // line: samples of -0.1 and 0.3 put it 0.75 of a frame before the second.
    double Cents(int from) const {
        const std::span<const float> window = Window(from, false);
        std::vector<double> crossings;
        for (std::size_t i = 1; i < window.size(); ++i) {
            if (window[i - 1] < 0 && window[i] >= 0)
                crossings.push_back(i - window[i] / double{window[i] - window[i - 1]});
        }
        // Too few crossings mean that there is no tone. The cases for silence name this same
        // number as the pitch they expect.
        if (crossings.size() < 2) return -1e9;
        // The crossings enclose one period fewer than there are crossings. A tone of 882 Hz gives
        // 1200 * log2(2) = 1200.
        return 1200 * std::log2((crossings.size() - 1) * kOutputRate / (crossings.back() - crossings.front()) / 441);
    }

private:
    // 50 ms are 2400 frames. They must lie within what was played, as subspan does not check.
    std::span<const float> Window(int from, bool right) const {
        return std::span(right ? right_ : left_).subspan(from * kOutputRate / 1000, kOutputRate / 20);
    }

    std::vector<float> left_, right_;
};

// Releases the note of kStrike at 150 ms.
const Message kOff = {150, {0x80, 69, 0}};

TEST(SfzInstrument, PlaysItsRegionsAsTheirOpcodesSay) {
    const SfzFolder folder;
    // With its center on 69, the key that kStrike plays, the sample sounds at its own 441 Hz, or 0
    // cents. The space at the end lets further opcodes be appended.
    const char* plain = "<region> sample=samples/sine.wav pitch_keycenter=69 ";
    const auto reference = Played(folder.Font(plain), {kStrike}).Decibels(100);
    // Each case adds opcodes to a region, plays a track, and names the pitch and level to be heard
    // in one 50 ms window. Cases that expect silence use -1e9 cents and kSilence.
    const struct {
        const char* name;
        std::string text;
        Track track;
        // The center is key 60 unless set, so key 69 is 900 cents up, and 450 with half the key
        // tracking. transpose=-2 tune=30 makes -200 + 30 = -170. A vibrato of 50 is measured as
        // 47.5, the mean over the window of a triangle around its crest, and as a quarter of that,
        // 11.9, when it is 0.25 s into a fade of 1 s.
        double cents;
        // Velocity 64 gives 40 * log10(64 / 127) = -11.9. On a curve through 0.5 at 64, velocity
        // 32 gives a gain of 0.25, or -12. A cutoff two octaves from the tone, 110 or 1764 against
        // 441 Hz, costs 24 dB, or 12 with one pole. A sustain of 10 percent is -20, and one
        // lowered by 5 more is -26.
        double decibels;  // against the plain region
        // Start of the window in milliseconds. 175 puts its middle at 200, halfway through an
        // attack of 0.4 s, where half the gain is -6 dB. 225 is centered on the crest of a 1 Hz
        // wave, or 100 ms after the release in kOff; 725 is that crest after a delay of 0.5 s. At
        // 500 the sample of 0.2 s has long ended unless it loops.
        int at = 100;
    } kCases[] = {
        {"key center by name", "<region> sample=samples\\sine.wav pitch_keycenter=a4", {kStrike}, 0, 0},
        {"key alone", "<region> sample=samples/sine.wav key=69", {kStrike}, 0, 0},
        {"UTF-8 name", "<region> sample=samples/\xC3\xA9t\xC3\xA9.wav key=69", {kStrike}, 0, 0},
        {"Latin-1 name", "<region> sample=samples/\xE9t\xE9.wav key=69", {kStrike}, 0, 0},
        {"default center", "<region> sample=samples/sine.wav", {kStrike}, 900, 0},
        {"keys outside", std::string(plain) + "lokey=70", {kStrike}, -1e9, kSilence},
        {"transpose and tune", std::string(plain) + "transpose=-2 tune=30", {kStrike}, -170, 0},
        {"key tracking", "<region> sample=samples/sine.wav pitch_keytrack=50", {kStrike}, 450, 0},
        {"volume", std::string(plain) + "volume=-6", {kStrike}, 0, -6},
        {"louder", std::string(plain) + "volume=4", {kStrike}, 0, 4},
        {"velocity", plain, {{0, {0x90, 69, 64}}}, 0, -11.9},
        {"velocity ignored", std::string(plain) + "amp_veltrack=0", {{0, {0x90, 69, 64}}}, 0, 0},
        {"velocity curve", std::string(plain) + "amp_velcurve_64=1", {{0, {0x90, 69, 64}}}, 0, 0},
        {"between its points", std::string(plain) + "amp_velcurve_64=0.5", {{0, {0x90, 69, 32}}}, 0, -12},
        {"velocity range", std::string(plain) + "lovel=100", {{0, {0x90, 69, 99}}}, -1e9, kSilence},
        {"pan", std::string(plain) + "pan=-100", {kStrike}, 0, 3},
        {"stereo", "<region> sample=samples/stereo.wav pitch_keycenter=69", {kStrike}, 0, 3},
        {"stereo made narrow", "<region> sample=samples/stereo.wav pitch_keycenter=69 width=0", {kStrike}, 0, 0},
        {"stereo moved right", "<region> sample=samples/stereo.wav pitch_keycenter=69 pan=50", {kStrike}, 0, 0},
        // Half as wide, moved halfway to the right: its left channel goes from halfway left to a quarter right.
        {"narrow stereo moved right",
         "<region> sample=samples/stereo.wav pitch_keycenter=69 width=50 pan=50",
         {kStrike},
         0,
         -2.1},
        {"key beats its group's keys",
         "<group> lokey=48 hikey=72 <region> sample=samples/sine.wav key=70",
         {kStrike},
         -1e9,
         kSilence},
        {"key beats its group's center",
         "<group> pitch_keycenter=60 <region> sample=samples/sine.wav key=69",
         {kStrike},
         0,
         0},
        {"later key range",
         "<global> key=69 <region> sample=samples/sine.wav hikey=80",
         {{0, {0x90, 75, 127}}},
         600,
         0},
        {"file's loop", plain, {kStrike}, 0, 0, 500},
        {"no loop", std::string(plain) + "loop_mode=no_loop", {kStrike}, -1e9, kSilence, 500},
        {"AIFF file's loop", "<region> sample=samples/sine.aif pitch_keycenter=69", {kStrike}, 0, 0, 500},
        {"file without loop", "<region> sample=samples/plain.wav pitch_keycenter=69", {kStrike}, -1e9, kSilence, 500},
        {"loop of the region",
         "<region> sample=samples/plain.wav pitch_keycenter=69 loop_mode=loop_continuous loop_start=0 loop_end=99",
         {kStrike},
         0,
         0,
         500},
        {"end", std::string(plain) + "loop_mode=no_loop end=2204", {kStrike}, -1e9, kSilence, 60},
        {"offset", std::string(plain) + "loop_mode=no_loop offset=4410", {kStrike}, -1e9, kSilence, 110},
        {"release", std::string(plain) + "ampeg_release=1", {kStrike, kOff}, 0, -10, 225},
        {"loop until released",
         std::string(plain) + "loop_mode=loop_sustain ampeg_release=5",
         {kStrike, kOff},
         -1e9,
         kSilence,
         500},
        {"one shot", std::string(plain) + "loop_mode=one_shot", {kStrike, {20, {0x80, 69, 0}}}, 0, 0, 100},
        {"attack", std::string(plain) + "ampeg_attack=0.4", {kStrike}, 0, -6, 175},
        {"attack from half", std::string(plain) + "ampeg_attack=0.4 ampeg_start=50", {kStrike}, 0, -2.5, 175},
        {"attack by velocity", std::string(plain) + "ampeg_vel2attack=0.4", {kStrike}, 0, -6, 175},
        {"half of it", std::string(plain) + "ampeg_vel2attack=0.8", {{0, {0x90, 69, 64}}}, 0, -11.9 - 6, 175},
        {"delay and sustain",
         std::string(plain) + "ampeg_delay=0.1 ampeg_decay=0.1 ampeg_sustain=10",
         {kStrike},
         0,
         -20,
         400},
        {"sustain by velocity",
         std::string(plain) + "ampeg_delay=0.1 ampeg_decay=0.1 ampeg_sustain=10 ampeg_vel2sustain=-5",
         {kStrike},
         0,
         -26,
         400},
        {"sounds at the release", std::string(plain) + "trigger=release", {kStrike}, -1e9, kSilence},
        {"then", std::string(plain) + "trigger=release", {kStrike, kOff}, 0, 0, 200},
        {"and ends under a loop",
         "<group> loop_mode=loop_continuous <region> sample=samples/sine.wav pitch_keycenter=69 trigger=release",
         {kStrike, kOff},
         -1e9,
         kSilence,
         500},
        {"or a sustained loop",
         "<group> loop_mode=loop_sustain <region> sample=samples/sine.wav pitch_keycenter=69 trigger=release",
         {kStrike, kOff},
         -1e9,
         kSilence,
         500},
        {"low pass", std::string(plain) + "cutoff=110", {kStrike}, 0, -24},
        {"one-pole low pass", std::string(plain) + "cutoff=110 fil_type=lpf_1p", {kStrike}, 0, -12},
        {"high pass", std::string(plain) + "cutoff=1764 fil_type=hpf_2p", {kStrike}, 0, -24},
        {"cutoff by velocity", std::string(plain) + "cutoff=110 fil_veltrack=4800", {kStrike}, 0, 0},
        {"none by the wheel",
         std::string(plain) + "pitchlfo_freq=1 pitchlfo_delay=0.5",
         {{0, {0xB0, 1, 127}}, kStrike},
         0,
         0,
         725},
        {"vibrato",
         std::string(plain) + "pitchlfo_freq=1 pitchlfo_depth=50 pitchlfo_delay=0.5",
         {kStrike},
         47.5,
         0,
         725},
        {"vibrato fading in",
         std::string(plain) + "pitchlfo_freq=1 pitchlfo_depth=50 pitchlfo_delay=0.5 pitchlfo_fade=1",
         {kStrike},
         11.9,
         0,
         725},
        {"tremolo", std::string(plain) + "amplfo_freq=1 amplfo_depth=-10", {kStrike}, 0, -9.5, 225},
        {"tremolo fading in",
         std::string(plain) + "amplfo_freq=1 amplfo_depth=-10 amplfo_fade=1",
         {kStrike},
         0,
         -2.4,
         225},
        {"tremolo lifts", std::string(plain) + "volume=-10 amplfo_freq=1 amplfo_depth=6", {kStrike}, 0, -4.3, 225},
        {"pitch envelope", std::string(plain) + "pitcheg_depth=600 pitcheg_sustain=50", {kStrike}, 300, 0},
        {"filter envelope", std::string(plain) + "cutoff=110 fileg_depth=9600", {kStrike}, 0, 0},
        {"pitch envelope by velocity",
         std::string(plain) + "pitcheg_vel2depth=600 pitcheg_sustain=50",
         {kStrike},
         300,
         0},
        {"filter envelope by velocity", std::string(plain) + "cutoff=110 fileg_vel2depth=9600", {kStrike}, 0, 0},
        {"which waits for its own delay",
         std::string(plain) + "cutoff=110 fileg_vel2depth=9600 fileg_delay=0.5",
         {kStrike},
         0,
         -24},
    };
    for (const auto& test : kCases) {
        const auto font = folder.Font(test.text);
        // Later lines play the font, so a refused one has to end the test here.
        ASSERT_TRUE(font) << test.name;
        const Played played(font, test.track);
        // The tolerance of one cent also holds for -1e9, which is returned as it is when no tone
        // is found.
        EXPECT_NEAR(played.Cents(test.at), test.cents, 1) << test.name;
        // Levels are compared with the plain region, but silence is absolute, so nothing is
        // subtracted for it.
        EXPECT_NEAR(played.Decibels(test.at) - (test.decibels == kSilence ? 0 : reference), test.decibels, 0.6)
            << test.name;
    }
    // The table looks at the left channel only, so a pan to the right is checked here, by the 3 dB
    // that it adds on that side.
    EXPECT_NEAR(Played(folder.Font(std::string(plain) + "pan=100"), {kStrike}).Decibels(100, true), reference + 3, 0.5);
    // The silent right half of the stereo sample stays silent, which shows that the two channels
    // are not mixed unless the region asks for it.
    EXPECT_EQ(Played(folder.Font("<region> sample=samples/stereo.wav"), {kStrike}).Decibels(100, true), kSilence);
}

TEST(SfzInstrument, ChoosesAmongItsRegions) {
    const SfzFolder folder;
    const std::string region = "<region> sample=samples/sine.wav pitch_keycenter=69 ";
    // Two regions take turns on the same key, and the second is 100 cents higher, so the pitch
    // tells whose turn it was.
    const std::string rounds = region + "seq_length=2 seq_position=1" + region + "seq_length=2 seq_position=2 tune=100";
    const Message again = {300, kStrike.bytes};
    EXPECT_NEAR(Played(folder.Font(rounds), {kStrike, again}).Cents(400), 100, 1);
    // A third strike starts the round again at the first region.
    EXPECT_NEAR(Played(folder.Font(rounds), {kStrike, {150, kStrike.bytes}, again}).Cents(400), 0, 1);
    // Status 0x99 is a note on channel 10, the drum channel of General MIDI.
    EXPECT_NEAR(Played(folder.Font(region), {{0, {0x99, 69, 127}}}).Cents(100), 0, 1) << "drums play it too";

    // The second note is all but silent, so what is heard is whether the first still sounds.
    const Track twoNotes = {kStrike, {300, {0x90, 70, 1}}};
    // Listens 100 ms after the second strike. `key` confines each region to one of the two notes.
    const auto first = [&](const std::string& text) { return Played(folder.Font(text), twoNotes).Decibels(400); };
    // A note ends when one starts in the group that its off_by names, be it another group or its
    // own. Sharing a group without off_by ends nothing, and neither does a note from a group that
    // is not named.
    EXPECT_LT(first(region + "group=1 off_by=2 key=69" + region + "group=2 key=70"), -60);
    EXPECT_LT(first(region + "group=1 off_by=1 key=69" + region + "group=1 key=70"), -60);
    EXPECT_GT(first(region + "group=1 key=69" + region + "group=1 key=70"), -25);
    EXPECT_GT(first(region + "group=1 off_by=2 key=69" + region + "group=3 key=70"), -25);

    // Of two halves of the draw, each note plays one, and both are heard.
    Track notes;
    for (int i = 0; i < 16; ++i) notes.push_back({i * 100, {0x90, 69, 127}});
    // The two halves are an octave apart, so the pitch shows which of them a note drew.
    const Played drawn(folder.Font(region + "hirand=0.5" + region + "lorand=0.5 tune=1200"), notes);
    std::map<long, int> heard;
    // The window runs from 40 to 90 ms after each strike, so it closes before the next note comes
    // in at 100.
    for (int i = 0; i < 16; ++i) ++heard[std::lround(drawn.Cents(i * 100 + 40))];
    // Exactly two pitches means that no note was silent, which would add -1e9, and that none mixed
    // both regions into a third value. With fair draws, 16 notes would all fall on one side about
    // once in 32768 runs.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_GT(heard[0], 0);
    EXPECT_GT(heard[1200], 0);
}

TEST(SfzInstrument, FontsWithoutASoundAreRefused) {
    const SfzFolder folder;
    // 40 MiB without any structure, made by a fixed formula so that a failure can be repeated.
    std::string noise(40 << 20, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 2654435761u >> 13);
    EXPECT_FALSE(folder.Font(noise));
    EXPECT_FALSE(folder.Font("<region> sample=samples/missing.wav"));
    EXPECT_FALSE(folder.Font(std::string("\x00\x01\x02\xFF<region>", 8) + std::string(100000, '\xF0')));
    // Both limits are past key 127, so no key is left that could play the region.
    EXPECT_FALSE(folder.Font("<region> sample=samples/sine.wav hikey=1000000000 lokey=999999999"));
    // A missing sample costs only its own region: the font opens, key 69 is silent and key 70
    // plays.
    const auto font = folder.Font("<region> sample=samples/missing.wav key=69 <region> sample=samples/sine.wav key=70");
    ASSERT_TRUE(font);
    EXPECT_EQ(Played(font, {kStrike}).Decibels(100), kSilence);
    EXPECT_GT(Played(font, {{0, {0x90, 70, 127}}}).Decibels(100), -25);

    // A sample that cannot be decoded is silent, and leaves the others all the room that they had.
    folder.Write("samples/broken.wav", "RIFF" + std::string(5000, '\x7F'));
    const auto broken =
        folder.Font("<region> sample=samples/broken.wav key=69 <region> sample=samples/sine.wav key=70 lokey=70");
    ASSERT_TRUE(broken);
    // The strikes are 300 ms apart, so each window hears one key: the broken sample first, then
    // the good one.
    const Played both(broken, {kStrike, {300, {0x90, 70, 127}}});
    EXPECT_EQ(both.Decibels(100), kSilence);
    EXPECT_GT(both.Decibels(400), -25);
}

// Each is past a bound: by its regions, the text that its defines make, or the files that it reads. Each was once
// seconds of work or gigabytes of memory.
TEST(SfzInstrument, FilesPastTheirBoundsAreRefusedWhole) {
    const SfzFolder folder;
    // The line is a complete region that can sound, so a refusal cannot come from a lack of
    // regions.
    const std::string region = "<region> sample=samples/sine.wav pitch_keycenter=69 /* and again */\n";
    std::string fits;
    for (std::size_t i = 0; i < kMaxSfzRegions; ++i) fits += region;
    // Exactly the largest number still loads and plays in tune. One region more refuses the whole
    // file instead of dropping the surplus.
    EXPECT_NEAR(Played(folder.Font(fits), {kStrike}).Cents(100), 0, 1);
    EXPECT_FALSE(folder.Font(fits + region));

    std::string values = "<group>";
    // 200 values of 100000 characters are 20 MB in the group. If each of the 5000 regions below
    // held its own copy, that would come to 100 GB.
    for (int i = 0; i < 200; ++i) values += " label_cc" + std::to_string(i) + "=" + std::string(100000, 'v');
    for (int i = 0; i < 5000; ++i) values += region;
    EXPECT_FALSE(folder.Font(values));

    // The file is only about 3 MB, but a million uses of a 4000-character define would expand to 4
    // GB.
    std::string defines = "#define $L " + std::string(4000, 'x') + "\n" + region + "label=";
    for (int i = 0; i < 1000000; ++i) defines += "$L ";
    EXPECT_FALSE(folder.Font(defines));

    // Puts a region that can sound before the includes, so that only what is included decides
    // whether the font loads.
    const auto included = [&](const std::string& file, std::size_t times) {
        std::string text = region;
        for (std::size_t i = 0; i < times; ++i) text += "#include \"" + file + "\"\n";
        return folder.Font(text);
    };
    // The comment lines are 1024 bytes long and stop being added within 4000 bytes of the limit,
    // so the file stays under it.
    std::string comments, defined;
    while (comments.size() < kMaxSfzTextSize - 4000) comments += "// " + std::string(1020, 'c') + "\n";
    // The names repeat after 1000 defines, so later ones replace earlier ones instead of adding to
    // them.
    for (int i = 0; defined.size() < kMaxSfzTextSize - 1000; ++i)
        defined += "#define $D" + std::to_string(i % 1000) + " " + std::string(1000, 'd') + "\n";
    folder.Write("comments.txt", comments);
    folder.Write("defines.txt", defined);
    // The same file is fine once and refused at 1100 times, so what counts is the sum over all
    // includes, even though comments add nothing to the instrument.
    EXPECT_TRUE(included("comments.txt", 1));
    EXPECT_FALSE(included("comments.txt", 1100));
    EXPECT_FALSE(included("defines.txt", 1024));
}

}  // namespace
}  // namespace sound::midi
