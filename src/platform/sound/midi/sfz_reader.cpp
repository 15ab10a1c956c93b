#include "platform/sound/midi/sfz_reader.h"

#include <algorithm>
#include <array>

namespace sound::midi {
namespace {

constexpr std::size_t kMaxIncludes = 1024;
constexpr std::size_t kMaxNameSize = 64;
constexpr std::size_t kMaxOpcodesInHeader = 256;
// A region copies what its headers hold, so this bounds the memory that repeated headers could ask for.
constexpr std::size_t kMaxOpcodesInRegions = 2 << 20;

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

    void Expand(std::string_view text, int depth) {
        const std::string plain = WithoutComments(text);
        for (std::string_view rest = plain; !rest.empty() && !Full();) {
            const std::size_t end = std::min(rest.find('\n'), rest.size());
            const std::string_view line = Trim(rest.substr(0, end));
            rest.remove_prefix(std::min(end + 1, rest.size()));
            if (line.starts_with("#define")) {
                Define(Trim(line.substr(7)));
            } else if (line.starts_with("#include")) {
                Include(Trim(WithDefines(line.substr(8))), depth);
            } else {
                text_ += WithDefines(line);
                text_ += '\n';
            }
        }
    }

    const std::string& Text() const { return text_; }

private:
    bool Full() const { return text_.size() >= kMaxSfzTextSize; }

    void Define(std::string_view definition) {
        if (!definition.starts_with('$')) return;
        std::size_t end = 1;
        while (end < definition.size() && IsNameCharacter(definition[end])) ++end;
        if (end > 1 && end <= kMaxNameSize)
            defines_[std::string(definition.substr(0, end))] = Trim(definition.substr(end));
    }

    void Include(std::string_view quoted, int depth) {
        if (quoted.size() < 2 || quoted.front() != '"') return;
        const std::string name(quoted.substr(1, quoted.find('"', 1) - 1));
        // An include within itself is a loop, which the depth would otherwise only bound.
        if (depth >= kMaxSfzIncludeDepth || ++includes_ > kMaxIncludes ||
            std::find(open_.begin(), open_.end(), name) != open_.end()) {
            return;
        }
        const std::optional<std::string> text = include_(name);
        if (!text) return;
        open_.push_back(name);
        Expand(*text, depth + 1);
        open_.pop_back();
    }

    // Of two defines that both fit, the longer name is meant.
    std::string WithDefines(std::string_view line) const {
        if (defines_.empty()) return std::string(line);
        std::string text;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '$') {
                text += line[i];
                continue;
            }
            std::size_t end = i + 1;
            while (end < line.size() && end - i <= kMaxNameSize && IsNameCharacter(line[end])) ++end;
            while (end > i + 1 && !defines_.contains(line.substr(i, end - i))) --end;
            if (end == i + 1) {
                text += '$';
                continue;
            }
            text += defines_.find(line.substr(i, end - i))->second;
            i = end - 1;
        }
        return text;
    }

    const SfzIncluder& include_;
    std::map<std::string, std::string, std::less<>> defines_;
    std::vector<std::string> open_;
    std::size_t includes_ = 0;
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
    std::vector<SfzOpcodes> Parse(std::string_view text) {
        for (std::size_t at = 0; at < text.size();) {
            if (IsBlank(text[at])) {
                ++at;
            } else if (text[at] == '<') {
                const std::size_t end = text.find('>', at);
                if (end == std::string_view::npos) break;
                if (!Open(text.substr(at + 1, end - at - 1))) break;
                at = end + 1;
            } else {
                at = Opcode(text, at);
            }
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
            if (regions_.size() == kMaxSfzRegions || stored_ >= kMaxOpcodesInRegions) return false;
            SfzOpcodes& region = regions_.emplace_back();
            for (const SfzOpcodes& level : levels_) {
                for (const auto& [name, value] : level) region.insert_or_assign(name, value);
            }
            stored_ += region.size();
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
        if (target_ && name.size() <= kMaxNameSize &&
            (target_->size() < kMaxOpcodesInHeader || target_->contains(name))) {
            const std::string value(Trim(text.substr(equals + 1, end - equals - 1)));
            if (target_->insert_or_assign(std::string(name), value).second) stored_ += IsRegion();
        }
        return end;
    }

    bool IsRegion() const { return !regions_.empty() && target_ == &regions_.back(); }

    std::array<SfzOpcodes, kLevels> levels_;
    SfzOpcodes* target_ = nullptr;
    std::vector<SfzOpcodes> regions_;
    std::size_t stored_ = 0;
};

}  // namespace

std::vector<SfzOpcodes> ReadSfz(std::string_view text, const SfzIncluder& include) {
    Preprocessor preprocessor(include);
    preprocessor.Expand(text.substr(0, kMaxSfzTextSize), 0);
    return Parser().Parse(preprocessor.Text());
}

}  // namespace sound::midi
