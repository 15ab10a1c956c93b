/*
 * Picks the proxy for a host from two lists written as text. ChooseProxy asks the bypass list
 * first, and only a host that it does not exempt gets an entry of the proxy list. SplitList
 * lower-cases the entries, so scheme and host are lower-cased before they are compared.
 */
#include "platform/sound/sources/bytes/proxy_rules.h"

#include <algorithm>
#include <vector>

#include "platform/sound/sources/bytes/tag_text.h"

namespace sound {
namespace {

std::vector<std::string> SplitList(std::string_view list) {
    std::vector<std::string> entries;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find_first_of("; \t"), list.size());
        if (end > 0) entries.push_back(AsciiLower(list.substr(0, end)));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return entries;
}

std::string_view WithoutScheme(std::string_view entry) {
    const std::size_t mark = entry.find("://");
    return mark == entry.npos ? entry : entry.substr(mark + 3);
}

// Each middle piece is taken at its first place, which leaves the most text for the rest; the last
// must stand at the end. For "a*b*c" and "axbyc" the text shrinks to "xbyc", then to "yc", which
// ends with "c".
bool Matches(std::string_view pattern, std::string_view text) {
    std::size_t star = pattern.find('*');
    if (star == pattern.npos) return pattern == text;
    if (!text.starts_with(pattern.substr(0, star))) return false;
    for (std::size_t found = 0; star != pattern.npos;) {
        text.remove_prefix(found + star);
        pattern.remove_prefix(star + 1);
        star = pattern.find('*');
        found = text.find(pattern.substr(0, star));
        if (found == text.npos) return false;
    }
    return text.ends_with(pattern);
}

bool IsBypassed(std::string_view bypass, const std::string& host) {
    const std::vector<std::string> patterns = SplitList(bypass);
    // A loopback host goes direct unless "<-loopback>" is listed; other patterns have no say in
    // it.
    if (IsLoopback(host)) return std::count(patterns.begin(), patterns.end(), "<-loopback>") == 0;
    return std::any_of(patterns.begin(), patterns.end(), [&host](const std::string& pattern) {
        return pattern == "<local>" ? host.find_first_of(".:") == host.npos : Matches(WithoutScheme(pattern), host);
    });
}

}  // namespace

bool IsLoopback(std::string_view host) {
    // Without this, a name such as "127.example.com" would count as loopback.
    const bool numeric = host.find_first_not_of("0123456789.") == host.npos;
    return AsciiLower(host) == "localhost" || host == "::1" || (numeric && host.starts_with("127."));
}

std::string ChooseProxy(std::string_view proxies, std::string_view bypass, std::string_view scheme,
                        std::string_view host) {
    if (IsBypassed(bypass, AsciiLower(host))) return {};
    const std::string label = AsciiLower(scheme) + '=';
    std::string chosen;
    // An entry for the scheme wins wherever it stands: of "a:80;https=b:81", https gets b:81 and
    // http gets a:80.
    for (const std::string& entry : SplitList(proxies)) {
        if (entry.starts_with(label)) {
            chosen = entry.substr(label.size());
            break;
        }
        if (chosen.empty() && entry.find('=') == entry.npos) chosen = entry;
    }
    return chosen.empty() ? chosen : "http://" + std::string(WithoutScheme(chosen));
}

}  // namespace sound
