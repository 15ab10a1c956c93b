/*
 * Reads the current user's proxy settings and lets ChooseProxy pick from them for one URL. A setup
 * script, if one is set and gives an answer, takes precedence over the fixed proxy list; if it
 * fails, that list is used.
 */
#include "platform/sound/sources/net/system_proxy.h"

#include "platform/sound/sources/bytes/proxy_rules.h"
#include "platform/win/handles.h"

#include <winhttp.h>

namespace sound {
namespace {

using GlobalText = win::Owned<wchar_t*, GlobalFree>;

// Host names in these lists are ASCII.
std::string Narrow(const GlobalText& text) {
    return text ? std::string(text.get(), text.get() + wcslen(text.get())) : "";
}

// The strings in the answer pass to the caller, who must free them with GlobalFree.
std::optional<WINHTTP_PROXY_INFO> RunSetupScript(const wchar_t* script, const std::string& url) {
    const win::Owned<HINTERNET, WinHttpCloseHandle> session(
        WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0));
    WINHTTP_AUTOPROXY_OPTIONS options{};
    options.dwFlags = WINHTTP_AUTOPROXY_CONFIG_URL;
    options.lpszAutoConfigUrl = script;
    options.fAutoLogonIfChallenged = TRUE;
    WINHTTP_PROXY_INFO answer{};
    const std::wstring wideUrl(url.begin(), url.end());
    if (!session || !WinHttpGetProxyForUrl(session.get(), wideUrl.c_str(), &options, &answer)) return {};
    return answer;
}

}  // namespace

std::optional<std::string> FindSystemProxy(const std::string& url, const std::string& scheme, const std::string& host) {
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG settings{};
    if (!WinHttpGetIEProxyConfigForCurrentUser(&settings)) return {};
    const GlobalText script(settings.lpszAutoConfigUrl);
    GlobalText proxies(settings.lpszProxy), bypass(settings.lpszProxyBypass);
    if (const auto answer = script ? RunSetupScript(script.get(), url) : std::nullopt) {
        // Frees the fixed lists and takes over the script's. Both are replaced, so the user's
        // bypass list is not applied to the script's answer. A null proxy here reaches ChooseProxy
        // as empty text, instead of ending in the empty return below.
        proxies.reset(answer->lpszProxy);
        bypass.reset(answer->lpszProxyBypass);
    } else if (!proxies) {
        return {};
    }
    return ChooseProxy(Narrow(proxies), Narrow(bypass), scheme, host);
}

}  // namespace sound
