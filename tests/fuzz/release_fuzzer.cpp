// Release lists, the latest release's tag, and lists of checksums.
#include <cstdint>
#include <cstdlib>

#include "core/json_scan.h"
#include "youtube/updates/release_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const BuildIdentity running = {"1.0.16", "abc1234"};
    const UpdateInfo update = ReadNewestRelease(text, running);
    // An update that is offered needs something to download; one of the two addresses is enough.
    if (update.update_available && update.zip_url.empty() && update.installer_url.empty()) std::abort();
    // Also called when there is no update, so the formatter has to cope with an answer that found
    // nothing.
    FormatUpdateQuestion(update, running);
    ExtractJsonStringA(text, "tag_name");
    FindListedSha256(text, "yt-dlp.exe");
    return 0;
}
