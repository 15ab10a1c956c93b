#include "platform/sound/midi/sound_font.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/sound/midi/byte_reader.h"

namespace sound {
namespace {

// A stretch of the file.
struct Extent {
    std::uint64_t start = 0;
    std::uint64_t size = 0;
};

constexpr std::uint64_t kChunkHeaderSize = 8;
constexpr std::uint64_t kListTypeSize = 4;
// The tables are linked by 16-bit numbers, so real ones stay below this.
constexpr std::uint64_t kMaxIndexSize = 16 << 20;
constexpr int kMaxChunksSearched = 64;

// Empty unless all of it could be read.
std::string ReadExtent(std::istream& file, Extent extent) {
    std::string bytes(extent.size, '\0');
    file.clear();
    file.seekg(static_cast<std::streamoff>(extent.start));
    if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return {};
    return bytes;
}

// The body of the chunk `id` among the chunks in `within`; of a list, what follows its `listType`.
std::optional<Extent> FindChunk(std::istream& file, Extent within, std::string_view id,
                                std::string_view listType = {}) {
    const std::uint64_t end = within.start + within.size;
    std::uint64_t at = within.start;
    for (int i = 0; i < kMaxChunksSearched && at + kChunkHeaderSize + kListTypeSize <= end; ++i) {
        const std::string bytes = ReadExtent(file, {at, kChunkHeaderSize + kListTypeSize});
        midi::ByteReader header(bytes);
        const bool named = header.Take(4) == id;
        at += kChunkHeaderSize;
        const std::uint64_t size = std::min<std::uint64_t>(header.LittleEndian(4), end - at);
        if (named && size >= listType.size() && header.Take(listType.size()) == listType) {
            return Extent{at + listType.size(), size - listType.size()};
        }
        at += size;
        // RIFF pads a chunk of odd size with a zero, but the writers of SF3 files do not.
        if (size % 2 != 0 && ReadExtent(file, {at, 1}).starts_with('\0')) ++at;
    }
    return std::nullopt;
}

// The samples lie in one chunk of the file, which stays open.
class FileSamples final : public SoundFont::SampleReader {
public:
    FileSamples(std::unique_ptr<std::istream> file, Extent sampleData)
        : sample_data_(sampleData), file_(std::move(file)) {}

    midi::Sample Read(const midi::SampleHeader& header, std::size_t, std::size_t maxFrames) override {
        const std::uint64_t end = std::min(header.end_byte, sample_data_.size);
        // Fonts disagree on whether the end is the last frame or the one behind it. Anything further out is damage.
        if (header.first_byte >= end || header.end_byte > end + sizeof(std::int16_t)) return {};
        const Extent extent{sample_data_.start + header.first_byte, end - header.first_byte};
        if (extent.size > maxFrames * sizeof(std::int16_t)) return {};

        std::unique_lock lock(file_mutex_);
        const std::string bytes = ReadExtent(*file_, extent);
        lock.unlock();
        midi::SampleData frames =
            header.compressed ? midi::DecodeVorbisSample(bytes, maxFrames) : midi::DecodePlainSample(bytes);
        if (frames.empty()) return {};
        midi::Sample sample;
        sample.channels.push_back(std::move(frames));
        return sample;
    }

private:
    const Extent sample_data_;
    std::mutex file_mutex_;
    const std::unique_ptr<std::istream> file_;
};

}  // namespace

std::shared_ptr<SoundFont> SoundFont::Open(std::unique_ptr<std::istream> file) {
    const std::streamoff fileSize = file->seekg(0, std::ios::end).tellg();
    if (fileSize <= 0) return nullptr;
    std::optional<Extent> font = FindChunk(*file, {0, static_cast<std::uint64_t>(fileSize)}, "RIFF", "sfbk");
    if (!font) return nullptr;
    font->size = static_cast<std::uint64_t>(fileSize) - font->start;  // some writers state it a little short

    const std::optional<Extent> samples = FindChunk(*file, *font, "LIST", "sdta");
    const std::optional<Extent> sampleData = samples ? FindChunk(*file, *samples, "smpl") : std::nullopt;
    const std::optional<Extent> tables = FindChunk(*file, *font, "LIST", "pdta");
    if (!sampleData || !tables || tables->size > kMaxIndexSize) return nullptr;
    std::optional<midi::FontIndex> index = midi::ParseFontIndex(ReadExtent(*file, *tables));
    if (!index) return nullptr;
    const std::uint64_t size = sampleData->size;
    return std::make_shared<SoundFont>(std::move(*index), size,
                                       std::make_unique<FileSamples>(std::move(file), *sampleData));
}

SoundFont::SoundFont(midi::FontIndex index, std::uint64_t storedSize, std::unique_ptr<SampleReader> samples)
    : index_(std::move(index)), stored_size_(storedSize), samples_(std::move(samples)) {}

}  // namespace sound
