/*
 * Carries a stream's requests over FFmpeg's HTTP code and turns the outcome into BASS error codes,
 * tags and a length. Get and the demuxer's io_open hook both go through Connect, which sets the
 * allowed protocols, certificate check, timeout and proxy, so a new way to open a connection must
 * go through it too. The response owns its connection and reads the headers back from FFmpeg as
 * named options. Close stops both kinds of request, but a pending seek interrupts only the
 * demuxer's.
 */
#include "platform/sound/sources/net/http_client.h"

#include <windows.h>

#include <wininet.h>

#include <cerrno>
#include <chrono>
#include <sstream>

#include "platform/sound/sound.h"
#include "platform/sound/sources/bytes/byte_input.h"
#include "platform/sound/sources/bytes/proxy_rules.h"
#include "platform/sound/sources/bytes/tag_text.h"
#include "platform/sound/sources/net/system_proxy.h"

namespace sound {
namespace {

// Without "file": no redirection, playlist or key can lead to the disk.
constexpr const char* kProtocols = "http,https,tcp,tls,httpproxy,crypto,data";

int ErrorOf(int result, const std::string& scheme, const std::string& host) {
    if (result >= 0) return BASS_OK;
    if (result == AVERROR(ETIMEDOUT)) return BASS_ERROR_TIMEOUT;
    // FFmpeg has no code of its own for a handshake that fails.
    if (result == AVERROR_UNKNOWN && scheme == "https") return BASS_ERROR_SSL;
    const bool unreachable = result == AVERROR(EIO) || result == AVERROR(ENETUNREACH);
    DWORD kind = 0;
    // The connected state is that of the machine's network, which a loopback host does not need,
    // so a failure there stays a plain BASS_ERROR_FILEOPEN.
    if (unreachable && !IsLoopback(host) && !InternetGetConnectedState(&kind, 0)) return BASS_ERROR_NONET;
    return BASS_ERROR_FILEOPEN;
}

}  // namespace

std::size_t HttpResponse::Read(std::span<char> bytes) {
    auto* buffer = reinterpret_cast<unsigned char*>(bytes.data());
    return std::max(avio_read_partial(connection_.get(), buffer, static_cast<int>(bytes.size())), 0);
}

std::string HttpResponse::Option(const char* name) const {
    std::uint8_t* value = nullptr;
    // These options belong to the protocol beneath the AVIOContext, hence the search among its
    // children. FFmpeg allocates the string; `owner` frees it once the result has been copied out.
    // An option that is not found leaves null and gives an empty string.
    av_opt_get(connection_.get(), name, AV_OPT_SEARCH_CHILDREN, &value);
    const std::unique_ptr<std::uint8_t, decltype(&av_free)> owner(value, av_free);
    return value ? reinterpret_cast<char*>(value) : "";
}

std::string HttpResponse::TakeStationText() {
    std::string text = Option("icy_metadata_packet");
    // FFmpeg keeps the packet until another replaces it, so without this the same text would come
    // back after every read.
    if (!text.empty()) av_opt_set(connection_.get(), "icy_metadata_packet", "", AV_OPT_SEARCH_CHILDREN);
    return text;
}

std::optional<std::int64_t> HttpResponse::Size() const {
    // Some stations claim a huge length, for the sake of players that need one.
    constexpr std::int64_t kEndless = 1'000'000'000;
    const std::int64_t size = avio_size(connection_.get());
    const bool station = size >= kEndless || !Option("icy_metadata_headers").empty();
    // A server that accepts ranges is believed even at 2,000,000,000 bytes, while the same claim
    // without ranges counts as a live stream. An ordinary 5,000,000 bytes is kept either way,
    // unless station headers came with it and ranges did not.
    if (size <= 0 || size > kLargestInput || (station && !AcceptsRanges())) return {};
    return size;
}

Tags HttpResponse::Headers() const {
    // FFmpeg keeps only these headers, and of the status line only the version.
    const std::string version = Option("http_version");
    TagList lines{version.empty() ? "ICY 200 OK" : "HTTP/" + version + " 200 OK"};
    if (const std::string type = Option("mime_type"); !type.empty()) lines.push_back("Content-Type: " + type);
    const std::string stationHeaders = Option("icy_metadata_headers");
    std::istringstream stream(stationHeaders);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);

    Tags tags{{BASS_TAG_HTTP, PackList(lines)}};
    if (version.empty() || !stationHeaders.empty()) tags[BASS_TAG_ICY] = tags[BASS_TAG_HTTP];
    return tags;
}

int HttpClient::Connect(AVIOContext** connection, const std::string& url, const AVIOInterruptCB& interrupt,
                        av::Options& options) {
    // For a crypto+https address the proxy and the error code must follow the https server
    // beneath, so the prefix is dropped for the split. avio_open2 still gets the whole address, or
    // nothing would be decrypted.
    const std::string plainUrl = url.starts_with("crypto+") ? url.substr(url.find('+') + 1) : url;
    char scheme[16], host[256];
    av_url_split(scheme, sizeof scheme, nullptr, 0, host, sizeof host, nullptr, nullptr, 0, plainUrl.c_str());

    options.Set("protocol_whitelist", kProtocols);
    options.Set("tls_verify", "1");
    // In microseconds: 5000 ms becomes 5,000,000. The 64-bit factor keeps a long timeout from
    // overflowing.
    options.Set("rw_timeout", std::to_string(config_.timeout_ms * std::int64_t{1000}).c_str());
    if (!config_.user_agent.empty()) options.Set("user_agent", config_.user_agent.c_str());
    const auto proxy = FindSystemProxy(plainUrl, scheme, host);
    options.Set("http_proxy", proxy ? proxy->c_str() : nullptr);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(config_.timeout_ms);
    int result = avio_open2(connection, url.c_str(), AVIO_FLAG_READ, &interrupt, options.Address());
    // On Windows FFmpeg does not notice that a connection is refused, and lets its own five seconds for it run out.
    if (result == AVERROR(ETIMEDOUT) && std::chrono::steady_clock::now() < deadline) result = AVERROR(ECONNREFUSED);
    // The demuxer's own requests end here as well, so a segment that fails replaces the result of
    // an earlier Get.
    error_ = ErrorOf(result, scheme, host);
    return result;
}

std::optional<HttpResponse> HttpClient::Get(const std::string& url, std::int64_t offset) {
    // FFmpeg copies the callback, so this local may go, but the copy points to the client for as
    // long as the connection lives.
    const AVIOInterruptCB interrupt{[](void* self) -> int { return static_cast<HttpClient*>(self)->IsClosed(); }, this};
    av::Options options;
    options.Set("offset", std::to_string(offset).c_str());
    AVIOContext* connection = nullptr;
    if (Connect(&connection, url, interrupt, options) < 0) return {};
    return HttpResponse(av::Connection(connection));
}

av::Input HttpClient::MakeDemuxerContext() {
    av::Input context(av::Allocated(avformat_alloc_context()));
    context->opaque = this;
    context->interrupt_callback = {[](void* self) -> int { return static_cast<HttpClient*>(self)->IsInterrupted(); },
                                   this};
    av_opt_set(context.get(), "protocol_whitelist", kProtocols, 0);
    context->io_open = [](AVFormatContext* demuxer, AVIOContext** connection, const char* url, int,
                          AVDictionary** wishes) noexcept {
        try {
            av::Options options;
            // A copy, because opening takes the options it uses out of the dictionary, and
            // `wishes` belongs to the demuxer.
            if (wishes) av_dict_copy(options.Address(), *wishes, 0);
            // Nobody takes station texts from a connection that the demuxer reads.
            options.Set("icy", "0");
            auto& self = *static_cast<HttpClient*>(demuxer->opaque);
            return self.Connect(connection, url, demuxer->interrupt_callback, options);
        } catch (const std::bad_alloc&) {
            // An exception must not pass through FFmpeg's C code, and noexcept would end the
            // program.
            return AVERROR(ENOMEM);
        }
    };
    return context;
}

}  // namespace sound
