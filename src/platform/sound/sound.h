// The sound layer as the player sees it: devices, channels, syncs, DSPs, effects, tags and encoders.
//
// Every function may be called from any thread, callbacks included. A failed call returns 0, false, null or all ones
// and leaves its reason for BASS_ErrorGetCode on the calling thread. Samples are interleaved 32-bit floats; positions,
// lengths and buffer sizes count bytes of such samples.
#pragma once

#include <cstdint>

// A stream, sync, DSP, effect, encoder, font or plug-in. 0 is none; a handle is never reused.
using SoundHandle = std::uint32_t;

// Errors

enum : int {
    BASS_OK = 0,
    BASS_ERROR_MEM = 1,
    BASS_ERROR_FILEOPEN = 2,
    BASS_ERROR_DRIVER = 3,
    BASS_ERROR_HANDLE = 5,
    BASS_ERROR_FORMAT = 6,
    BASS_ERROR_POSITION = 7,
    BASS_ERROR_INIT = 8,
    BASS_ERROR_SSL = 10,
    BASS_ERROR_ILLPARAM = 20,
    BASS_ERROR_NO3D = 21,
    BASS_ERROR_DEVICE = 23,
    BASS_ERROR_NONET = 32,
    BASS_ERROR_CREATE = 33,
    BASS_ERROR_NOTAVAIL = 37,
    BASS_ERROR_TIMEOUT = 40,
    BASS_ERROR_FILEFORM = 41,
    BASS_ERROR_CODEC = 44,
    BASS_ERROR_ENDED = 45,
};

int BASS_ErrorGetCode();

// Configuration. It outlives BASS_Free.

enum : std::uint32_t {
    BASS_CONFIG_BUFFER = 0,        // ms of playback buffer, for streams created afterwards
    BASS_CONFIG_UPDATEPERIOD = 1,  // ms between refills
    BASS_CONFIG_FLOATDSP = 7,      // only 1 is accepted: DSPs always get floats
    BASS_CONFIG_NET_TIMEOUT = 11,  // ms
    BASS_CONFIG_NET_BUFFER = 12,   // ms
    BASS_CONFIG_NET_PREBUF = 15,   // per cent of NET_BUFFER
    BASS_CONFIG_NET_AGENT = 16,    // text
    BASS_CONFIG_MIDI_VOICES = 0x10401,
};

bool BASS_SetConfig(std::uint32_t option, std::uint32_t value);
bool BASS_SetConfigPtr(std::uint32_t option, const char* text);

// Devices. They are numbered from 1 and keep their number for the whole run, also while unplugged.

enum : std::uint32_t { BASS_DEVICE_ENABLED = 1, BASS_DEVICE_DEFAULT = 2 };

struct BASS_DEVICEINFO {
    const wchar_t* name;  // valid for the whole run
    std::uint32_t flags;
};

bool BASS_GetDeviceInfo(int device, BASS_DEVICEINFO* info);
// Device -1 is the system's default. `frequency` is the rate at which MIDI is rendered.
bool BASS_Init(int device, std::uint32_t frequency);
// Frees every stream and closes the device. Fonts stay. It waits for the device thread, so no DSP may call it.
bool BASS_Free();
// Succeeds when the layer reads the format family that the path's file name stands for. No file is opened.
SoundHandle BASS_PluginLoad(const wchar_t* path, std::uint32_t flags);

// Streams

enum : std::uint32_t {
    BASS_SAMPLE_8BITS = 1,
    BASS_SAMPLE_FLOAT = 0x100,
    BASS_FX_FREESOURCE = 0x10000,
    // A URL is read as it arrives and nothing of it is kept, not even a file of known size: like a station it has no
    // length and cannot be sought, but it needs no room for a download.
    BASS_STREAM_BLOCK = 0x100000,
    BASS_STREAM_DECODE = 0x200000,
    BASS_STREAM_STATUS = 0x800000,
    BASS_MIDI_SINCINTER = 0x800000,
    BASS_UNICODE = 0x80000000,
};

constexpr std::uint32_t BASS_STREAMPROC_END = 0x80000000;
// Returns the bytes written, plus BASS_STREAMPROC_END after the last ones.
using STREAMPROC = std::uint32_t(SoundHandle stream, void* buffer, std::uint32_t length, void* user);

// Without BASS_STREAM_DECODE a stream is playable, and making one, a tempo stream too, fails with BASS_ERROR_INIT while
// BASS_Init has started no device.
SoundHandle BASS_StreamCreateFile(const wchar_t* path, std::uint32_t flags);
SoundHandle BASS_StreamCreateURL(const char* utf8Url, std::uint32_t flags);
SoundHandle BASS_StreamCreate(std::uint32_t frequency, std::uint32_t channels, std::uint32_t flags, STREAMPROC* proc,
                              void* user);
// A playable stream that stretches the decoding stream `source`, and answers with its length, tags and bitrate.
SoundHandle BASS_FX_TempoCreate(SoundHandle source, std::uint32_t flags);
// Waits for the stream's callbacks that run on other threads: call it without a lock that they take.
bool BASS_StreamFree(SoundHandle stream);

// MIDI

struct BASS_MIDI_FONT {
    SoundHandle font;
    int preset;  // -1: all of them
    int bank;
};

SoundHandle BASS_MIDI_StreamCreateFile(const wchar_t* path, std::uint32_t flags);
SoundHandle BASS_MIDI_FontInit(const wchar_t* path, std::uint32_t flags);
bool BASS_MIDI_FontFree(SoundHandle font);
// Stream 0 sets the font of every MIDI stream created afterwards.
bool BASS_MIDI_StreamSetFonts(SoundHandle stream, const BASS_MIDI_FONT* fonts, std::uint32_t count);

// Channels

enum : std::uint32_t {
    BASS_ACTIVE_STOPPED = 0,
    BASS_ACTIVE_PLAYING = 1,
    BASS_ACTIVE_STALLED = 2,
    BASS_ACTIVE_PAUSED = 3,
};

enum : std::uint32_t {
    BASS_ATTRIB_FREQ = 1,
    BASS_ATTRIB_VOL = 2,
    BASS_ATTRIB_VBR = 6,       // read only: above 0 when the bitrate varies
    BASS_ATTRIB_BITRATE = 12,  // read only, kbit/s
    BASS_ATTRIB_BUFFER = 13,   // seconds of playback buffer
    BASS_ATTRIB_TEMPO = 0x10000,
    BASS_ATTRIB_TEMPO_PITCH = 0x10001,
    BASS_ATTRIB_TEMPO_FREQ = 0x10002,
    BASS_ATTRIB_TEMPO_OPTION_USE_AA_FILTER = 0x10010,
    BASS_ATTRIB_TEMPO_OPTION_AA_FILTER_LENGTH = 0x10011,
    BASS_ATTRIB_TEMPO_OPTION_USE_QUICKALGO = 0x10012,
    BASS_ATTRIB_TEMPO_OPTION_SEQUENCE_MS = 0x10013,
    BASS_ATTRIB_TEMPO_OPTION_SEEKWINDOW_MS = 0x10014,
    BASS_ATTRIB_TEMPO_OPTION_OVERLAP_MS = 0x10015,
    BASS_ATTRIB_TEMPO_OPTION_PREVENT_CLICK = 0x10016,
};

enum : std::uint32_t { BASS_POS_BYTE = 0, BASS_POS_FLUSH = 0x1000000 };
enum : std::uint32_t { BASS_DATA_AVAILABLE = 0, BASS_DATA_FLOAT = 0x40000000 };
constexpr std::uint32_t BASS_DATA_FAILED = 0xFFFFFFFF;
constexpr std::uint64_t BASS_POS_UNKNOWN = ~std::uint64_t{0};

struct BASS_CHANNELINFO {
    std::uint32_t freq;
    std::uint32_t chans;
    std::uint32_t flags;
};

// Takes no lock that a decoder holds, so a DSP may call it for every block.
bool BASS_ChannelGetInfo(SoundHandle channel, BASS_CHANNELINFO* info);
std::uint32_t BASS_ChannelIsActive(SoundHandle channel);
// A channel that has played to its end starts again from the beginning.
bool BASS_ChannelPlay(SoundHandle channel, bool restart);
// Also pauses a channel that has not been started yet.
bool BASS_ChannelPause(SoundHandle channel);
bool BASS_ChannelStop(SoundHandle channel);
bool BASS_ChannelSetAttribute(SoundHandle channel, std::uint32_t attribute, float value);
bool BASS_ChannelGetAttribute(SoundHandle channel, std::uint32_t attribute, float* value);
// BASS_POS_UNKNOWN for a live stream.
std::uint64_t BASS_ChannelGetLength(SoundHandle channel, std::uint32_t mode);
// Of a playable channel what is being heard, in source time; of a decoding channel what has been read.
std::uint64_t BASS_ChannelGetPosition(SoundHandle channel, std::uint32_t mode);
// On a stream made by BASS_StreamCreate only position 0 exists: it drops what is buffered and revives an ended stream.
// Like BASS_StreamFree it waits for the stream's callback.
bool BASS_ChannelSetPosition(SoundHandle channel, std::uint64_t position, std::uint32_t mode);
double BASS_ChannelBytes2Seconds(SoundHandle channel, std::uint64_t bytes);
std::uint64_t BASS_ChannelSeconds2Bytes(SoundHandle channel, double seconds);
// Reads from a decoding channel: the bytes delivered, or BASS_DATA_FAILED after its end. With a null buffer and
// BASS_DATA_AVAILABLE: the bytes that a playable channel has buffered and not yet played.
std::uint32_t BASS_ChannelGetData(SoundHandle channel, void* buffer, std::uint32_t length);

// Tags

enum : std::uint32_t {
    BASS_TAG_ID3 = 0,    // the 128-byte block
    BASS_TAG_ID3V2 = 1,  // the whole tag, never shorter than its header claims
    BASS_TAG_OGG = 2,    // this and the other lists: zero-terminated UTF-8 texts, ended by an empty one
    BASS_TAG_HTTP = 3,
    BASS_TAG_ICY = 4,
    BASS_TAG_META = 5,  // one zero-terminated UTF-8 text
    BASS_TAG_APE = 6,
    BASS_TAG_MP4 = 7,
    BASS_TAG_WMA = 8,
    BASS_TAG_MF = 13,
    BASS_TAG_RIFF_INFO = 0x100,
};

// Null when the channel has no such tag. The bytes stay valid until the calling thread asks for that kind again.
const char* BASS_ChannelGetTags(SoundHandle channel, std::uint32_t kind);

// Syncs. They fire on the layer's threads with no lock held.

enum : std::uint32_t {
    BASS_SYNC_END = 2,       // the last sample has been heard
    BASS_SYNC_META = 4,      // a new stream title is being heard, the first one included
    BASS_SYNC_DOWNLOAD = 7,  // a remote file has arrived whole
    BASS_SYNC_ONETIME = 0x80000000,
};

using SYNCPROC = void(SoundHandle sync, SoundHandle channel, void* user);

SoundHandle BASS_ChannelSetSync(SoundHandle channel, std::uint32_t type, SYNCPROC* proc, void* user);
bool BASS_ChannelRemoveSync(SoundHandle channel, SoundHandle sync);

// DSPs and effects. Higher priorities run first, equal ones in the order in which they were set. Those below -1000 run
// on the device thread, after the encoders have taken their copy. A block holds at most 4096 frames.

using DSPPROC = void(SoundHandle dsp, SoundHandle channel, void* buffer, std::uint32_t length, void* user);

SoundHandle BASS_ChannelSetDSP(SoundHandle channel, DSPPROC* proc, void* user, int priority);
// Waits for a block in progress, except when the DSP removes itself.
bool BASS_ChannelRemoveDSP(SoundHandle channel, SoundHandle dsp);

// The types and their parameter records are in effect_parameters.h.
SoundHandle BASS_ChannelSetFX(SoundHandle channel, std::uint32_t type, int priority);
bool BASS_ChannelRemoveFX(SoundHandle channel, SoundHandle effect);
bool BASS_FXSetParameters(SoundHandle effect, const void* parameters);

// Encoders. Each writes what is heard of its channel, with the effects and without the volume, to a new file: it fails
// with BASS_ERROR_CREATE when the file exists. WAV and FLAC hold 16-bit samples. Freeing the channel completes the
// file, whatever the flags; the handle lasts until BASS_Encode_Stop, also when the encoder has ended by itself.

enum : std::uint32_t { BASS_ENCODE_FP_16BIT = 4, BASS_ENCODE_AUTOFREE = 0x40000 };

SoundHandle BASS_Encode_StartPCMFile(SoundHandle channel, std::uint32_t flags, const wchar_t* path);
// Options: "--preset cbr KBPS".
SoundHandle BASS_Encode_MP3_StartFile(SoundHandle channel, const wchar_t* options, std::uint32_t flags,
                                      const wchar_t* path);
// Options: "--bitrate KBPS".
SoundHandle BASS_Encode_OGG_StartFile(SoundHandle channel, const wchar_t* options, std::uint32_t flags,
                                      const wchar_t* path);
SoundHandle BASS_Encode_FLAC_StartFile(SoundHandle channel, const wchar_t* options, std::uint32_t flags,
                                       const wchar_t* path);
// Returns when the file is complete.
bool BASS_Encode_Stop(SoundHandle encoder);

using ENCODENOTIFYPROC = void(SoundHandle encoder, void* user);
// `proc` is called once, on any thread, when the encoder ends or has ended by itself, as it does on a full disk.
bool BASS_Encode_SetNotify(SoundHandle encoder, ENCODENOTIFYPROC* proc, void* user);
