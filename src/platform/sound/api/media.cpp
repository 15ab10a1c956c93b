// Streams from files and URLs, and the fonts that MIDI files are played with.
#include <exception>
#include <new>

#include "platform/sound/api/streams.h"
#include "platform/sound/channels/source_feed.h"
#include "platform/sound/config.h"
#include "platform/sound/midi/midi_source.h"
#include "platform/sound/sources/open.h"

using namespace sound;

namespace {

// The font of the MIDI streams to come. Freeing the font ends that; a stream that has it keeps it.
std::atomic<SoundHandle> g_defaultFont = 0;

// Runs work on outside bytes, which may ask for any amount of memory. False when it threw.
bool Attempt(const std::function<void()>& work) {
    // bad_alloc is itself a std::exception, so it has to be caught first, or running out of memory
    // would be reported as BASS_ERROR_FILEOPEN.
    try {
        work();
        return true;
    } catch (const std::bad_alloc&) {
        return Check(false, BASS_ERROR_MEM);
    } catch (const std::exception&) {
        return Check(false, BASS_ERROR_FILEOPEN);
    }
}

// The name is checked before `open` runs, so the callers' lambdas may use it without a check of
// their own. They run before this returns, which is why they may also capture locals by reference.
SoundHandle OpenStream(const void* name, std::uint32_t flags, const std::function<OpenResult()>& open) {
    OpenResult result;
    if (!Check(name != nullptr, BASS_ERROR_ILLPARAM) || !Attempt([&] { result = open(); })) return 0;
    return Check(result.source != nullptr, result.error) ? CreateStream(std::move(result.source), flags) : 0;
}

OpenResult OpenMidi(const wchar_t* path, bool sincInterpolation) {
    const Config config = CurrentConfig();
    // While no default font is set the handle is 0, for which Find gives null. The error that Find
    // leaves does not reach the player, because OpenStream checks the result afterwards and
    // overwrites it.
    return OpenMidiSource(
        path, {Handles<SoundFont>().Find(g_defaultFont), config.midi_rate, config.midi_voices, sincInterpolation});
}

}  // namespace

SoundHandle BASS_PluginLoad(const wchar_t* path, std::uint32_t) {
    if (!Check(path != nullptr, BASS_ERROR_ILLPARAM)) return 0;
    const std::wstring_view whole(path);
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // taken as the name. "a\b.dll" gives "b.dll".
    const std::wstring_view name = whole.substr(whole.find_last_of(L"\\/") + 1);
    // Only the name is judged here, and the handle goes into no table.
    return Check(ReadsPluginFamily(name), BASS_ERROR_FILEOPEN) ? NewHandle() : 0;
}

SoundHandle BASS_StreamCreateFile(const wchar_t* path, std::uint32_t flags) {
    // A MIDI file opened this way gets no sinc interpolation, whatever the flags say.
    return OpenStream(path, flags, [=] { return IsMidiFile(path) ? OpenMidi(path, false) : OpenFileSource(path); });
}

SoundHandle BASS_StreamCreateURL(const char* utf8Url, std::uint32_t flags) {
    const Config config = CurrentConfig();
    const NetworkConfig network{CurrentUserAgent(), config.net_timeout_ms, config.net_buffer_ms,
                                config.net_prebuffer_percent, (flags & BASS_STREAM_BLOCK) != 0};
    return OpenStream(utf8Url, flags, [&] { return OpenUrlSource(utf8Url, network); });
}

SoundHandle BASS_MIDI_StreamCreateFile(const wchar_t* path, std::uint32_t flags) {
    return OpenStream(path, flags, [=] { return OpenMidi(path, flags & BASS_MIDI_SINCINTER); });
}

SoundHandle BASS_MIDI_FontInit(const wchar_t* path, std::uint32_t) {
    std::shared_ptr<SoundFont> font;
    if (!Check(path != nullptr, BASS_ERROR_ILLPARAM) || !Attempt([&] { font = LoadSoundFont(path); })) return 0;
    // A null font without an exception counts as a wrong format; an exception has already been
    // reported by Attempt as BASS_ERROR_MEM or BASS_ERROR_FILEOPEN.
    return Check(font != nullptr, BASS_ERROR_FILEFORM) ? Handles<SoundFont>().Add(NewHandle(), font) : 0;
}

// g_defaultFont may go on holding the freed handle. Find then gives null for it, so later MIDI
// streams are opened without a font.
bool BASS_MIDI_FontFree(SoundHandle font) { return Handles<SoundFont>().Remove(font) != nullptr; }

bool BASS_MIDI_StreamSetFonts(SoundHandle stream, const BASS_MIDI_FONT* fonts, std::uint32_t count) {
    // The synthesiser plays one font, whole.
    const bool oneWholeFont = fonts && count == 1 && fonts->preset == -1 && fonts->bank == 0;
    if (!Check(oneWholeFont, BASS_ERROR_ILLPARAM)) return false;
    // The font is looked up before the stream, so a stale font handle is refused for the default
    // as well.
    const auto font = Handles<SoundFont>().Find(fonts->font);
    if (!font) return false;
    if (stream == 0) {
        g_defaultFont = fonts->font;
        return true;
    }

    // Both casts must succeed: the feed has to draw on a source directly, and that source has to
    // be a MIDI one. Any other stream gives BASS_ERROR_NOTAVAIL. WithFeed keeps the font from
    // changing in the middle of a block.
    const auto setFont = [&](Feed& feed) {
        auto* sourceFeed = dynamic_cast<SourceFeed*>(&feed);
        auto* midi = sourceFeed ? dynamic_cast<MidiSource*>(&sourceFeed->GetSource()) : nullptr;
        if (midi) midi->SetFont(font);
        return midi != nullptr;
    };
    const auto channel = FindChannel(stream);
    return channel && Check(channel->WithFeed(setFont), BASS_ERROR_NOTAVAIL);
}
