#include "platform/sound/midi/sfz_reader.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <unordered_map>
#include <utility>

namespace sound::midi {
namespace {

constexpr std::size_t kMaxIncludes = 1024;
constexpr std::size_t kMaxNameSize = 64;
constexpr std::size_t kMaxIncludeNameSize = 4096;
constexpr std::size_t kMaxOpcodesInHeader = 256;
// What an opcode of a region costs beside its text: the map's node and the two strings.
constexpr std::size_t kOpcodeCost = 128;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Comments become blanks, so that lines stay lines.
std::string WithoutComments(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "//") == 0) {
            i = std::min(text.find('\n', i), text.size());
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = std::min(text.find("*/", i + 2), text.size());
            kept.append(static_cast<std::size_t>(std::count(text.begin() + i, text.begin() + end, '\n')), '\n');
            i = std::min(end + 2, text.size());
        } else {
            kept += text[i++];
        }
    }
    return kept;
}

// Joins the included files into one text, with the defines put in.
class Preprocessor {
public:
    explicit Preprocessor(const SfzIncluder& include) : include_(include) {}

    // False when the files, or the text that they make, go past their bounds.
    bool Expand(std::string_view text, int depth) {
        read_ += text.size();
        if (read_ > kMaxSfzTextSize) return false;
        const std::string plain = WithoutComments(text);
        for (std::string_view rest = plain; !rest.empty();) {
            const std::size_t end = std::min(rest.find('\n'), rest.size());
            const std::string_view line = Trim(rest.substr(0, end));
            rest.remove_prefix(std::min(end + 1, rest.size()));
            if (line.starts_with("#define")) {
                Define(Trim(line.substr(7)));
            } else if (line.starts_with("#include")) {
                std::string quoted;
                // A name that its defines make longer than any path names no file.
                if (AppendWithDefines(line.substr(8), kMaxIncludeNameSize, quoted) && !Include(Trim(quoted), depth))
                    return false;
            } else if (!AppendWithDefines(line, kMaxSfzTextSize, text_)) {
                return false;
            } else {
                text_ += '\n';
            }
        }
        return true;
    }

    std::string Text() && { return std::move(text_); }

private:
    void Define(std::string_view definition) {
        if (!definition.starts_with('$')) return;
        std::size_t end = 1;
        while (end < definition.size() && IsNameCharacter(definition[end])) ++end;
        if (end > 1 && end <= kMaxNameSize) {
            defines_[std::string(definition.substr(0, end))] = Trim(definition.substr(end));
            name_sizes_.set(end);
        }
    }

    // False when the text goes past its bound.
    bool Include(std::string_view quoted, int depth) {
        if (quoted.size() < 2 || quoted.front() != '"') return true;
        const std::string name(quoted.substr(1, quoted.find('"', 1) - 1));
        // An include within itself is a loop, which the depth would otherwise only bound.
        if (depth >= kMaxSfzIncludeDepth || ++includes_ > kMaxIncludes ||
            std::find(open_.begin(), open_.end(), name) != open_.end()) {
            return true;
        }
        const std::optional<std::string> text = include_(name);
        if (!text) return true;
        open_.push_back(name);
        const bool expanded = Expand(*text, depth + 1);
        open_.pop_back();
        return expanded;
    }

    // Of two defines that both fit, the longer name is meant. False when `text` would grow past `limit`.
    bool AppendWithDefines(std::string_view line, std::size_t limit, std::string& text) const {
        for (std::size_t i = 0; i < line.size(); ++i) {
            const std::size_t dollar = line.find('$', i);
            const std::string_view plain = line.substr(i, dollar - i);
            if (text.size() + plain.size() >= limit) return false;
            text += plain;
            if (dollar == std::string_view::npos) break;
            std::size_t end = dollar + 1;
            while (end < line.size() && end - dollar < kMaxNameSize && IsNameCharacter(line[end])) ++end;
            while (end > dollar + 1 &&
                   !(name_sizes_[end - dollar] && defines_.contains(line.substr(dollar, end - dollar))))
                --end;
            const std::string_view value =
                end == dollar + 1 ? "$" : std::string_view(defines_.find(line.substr(dollar, end - dollar))->second);
            if (text.size() + value.size() >= limit) return false;
            text += value;
            i = end - 1;
        }
        return true;
    }

    const SfzIncluder& include_;
    // Hashed, since each $ of a text may be looked up under each length of name that the defines have.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> defines_;
    std::bitset<kMaxNameSize + 1> name_sizes_;  // of the defines
    std::vector<std::string> open_;
    std::size_t includes_ = 0;
    std::size_t read_ = 0;
    std::string text_;
};

// A value runs to the end of its line, a header, or the next opcode, so that file names may hold blanks.
std::size_t ValueEnd(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '<') return i;
        if (!IsBlank(c)) continue;
        std::size_t name = i + 1;
        while (name < text.size() && (text[name] == ' ' || text[name] == '\t')) ++name;
        std::size_t after = name;
        while (after < text.size() && IsNameCharacter(text[after])) ++after;
        if (after > name && after < text.size() && text[after] == '=') return i;
        i = name - 1;
    }
    return text.size();
}

class Parser {
public:
    // None when the regions go past their bounds.
    std::vector<SfzOpcodes> Parse(std::string_view text) {
        for (std::size_t at = 0; at < text.size();) {
            if (IsBlank(text[at])) {
                ++at;
            } else if (text[at] == '<') {
                const std::size_t end = text.find('>', at);
                if (end == std::string_view::npos) break;
                if (!Open(text.substr(at + 1, end - at - 1))) return {};
                at = end + 1;
            } else {
                at = Opcode(text, at);
            }
            if (stored_ > kMaxSfzRegionBytes) return {};
        }
        return std::move(regions_);
    }

private:
    enum Level { kControl, kGlobal, kMaster, kGroup, kLevels };

    // False when no more regions fit.
    bool Open(std::string_view header) {
        static constexpr std::array<std::string_view, kLevels> kHeaders = {"control", "global", "master", "group"};
        target_ = nullptr;
        if (header == "region") {
            // Counted before it is copied, and an opcode of two levels twice, so that the copy never goes past.
            for (const SfzOpcodes& level : levels_) {
                for (const auto& [name, value] : level) stored_ += kOpcodeCost + name.size() + value.size();
            }
            if (regions_.size() == kMaxSfzRegions || stored_ > kMaxSfzRegionBytes) return false;
            SfzOpcodes& region = regions_.emplace_back();
            for (const SfzOpcodes& level : levels_) {
                for (const auto& [name, value] : level) region.insert_or_assign(name, value);
            }
            target_ = &region;
            return true;
        }
        const auto level = std::find(kHeaders.begin(), kHeaders.end(), header);
        if (level == kHeaders.end()) return true;  // a header of something that plays no part here
        // A header clears what it holds and what lies under it; a new global leaves the control alone.
        const auto index = static_cast<std::size_t>(level - kHeaders.begin());
        for (std::size_t i = index; i < kLevels; ++i) levels_[i].clear();
        target_ = &levels_[index];
        return true;
    }

    std::size_t Opcode(std::string_view text, std::size_t at) {
        std::size_t equals = at;
        while (equals < text.size() && IsNameCharacter(text[equals])) ++equals;
        if (equals == at || equals == text.size() || text[equals] != '=') {
            // Not an opcode: pass over the word.
            std::size_t next = at + 1;
            while (next < text.size() && !IsBlank(text[next]) && text[next] != '<') ++next;
            return next;
        }
        const std::size_t end = ValueEnd(text, equals + 1);
        const std::string_view name = text.substr(at, equals - at);
        const std::string_view value = Trim(text.substr(equals + 1, end - equals - 1));
        Set(name, value);
        if (name == "key") {
            for (const std::string_view meant : {"lokey", "hikey", "pitch_keycenter"}) Set(meant, value);
        }
        return end;
    }

    void Set(std::string_view name, std::string_view value) {
        if (!target_ || name.size() > kMaxNameSize) return;
        const auto found = target_->find(name);
        if (found != target_->end()) {
            found->second = value;
            stored_ += IsRegion() ? value.size() : 0;  // the place of the old value may stay taken
        } else if (target_->size() < kMaxOpcodesInHeader) {
            target_->emplace(name, value);
            stored_ += IsRegion() ? kOpcodeCost + name.size() + value.size() : 0;
        }
    }

    bool IsRegion() const { return !regions_.empty() && target_ == &regions_.back(); }

    std::array<SfzOpcodes, kLevels> levels_;
    SfzOpcodes* target_ = nullptr;
    std::vector<SfzOpcodes> regions_;
    std::size_t stored_ = 0;  // bytes, of the regions
};

}  // namespace

std::vector<SfzOpcodes> ReadSfz(std::string_view text, const SfzIncluder& include) {
    std::string expanded;
    {
        Preprocessor preprocessor(include);
        if (!preprocessor.Expand(text, 0)) return {};
        expanded = std::move(preprocessor).Text();
    }
    // It grew in steps, which may have left it twice the size that the regions need beside it.
    expanded.shrink_to_fit();
    return Parser().Parse(expanded);
}

}  // namespace sound::midi
