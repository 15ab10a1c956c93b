/*
 * Reads the newest release out of a JSON list, picks its Windows downloads and decides whether it
 * differs from the running build. ReadNewestRelease leads: it cuts out one release, reads commit
 * and version from the notes, then has the assets chosen. Checksums come from an asset's digest
 * or, by a separate call, from a published list.
 */
#include "youtube/updates/release_answers.h"

#include <algorithm>
#include <initializer_list>

#include "core/json_scan.h"
#include "core/text.h"

namespace {

constexpr auto kNone = std::string_view::npos;
constexpr std::size_t kShortCommitLength = 7;

// Only the text is lowered, so `words` must be given in lower case.
bool ContainsAny(std::string_view text, std::initializer_list<std::string_view> words) {
    const std::string lower = ToLowerAscii(text);
    return std::ranges::any_of(words, [&](std::string_view word) { return lower.find(word) != kNone; });
}

// The first run of `characters` that directly follows `label`. A std::regex would overflow the stack on a long one.
std::string FindLabelledRun(std::string_view text, std::string_view label, std::string_view characters) {
    for (auto at = text.find(label); at != kNone; at = text.find(label)) {
        // Drops everything up to the end of the label, so a label followed by something else is
        // passed over: "commit message, commit 1a2b3c4" gives "1a2b3c4".
        text.remove_prefix(at + label.size());
        const std::string_view run = text.substr(0, text.find_first_not_of(characters));
        if (!run.empty()) return std::string(run);
    }
    return {};
}

// Empty when the text holds no list, or no object in it.
std::string CutNewestRelease(std::string_view releaseList) {
    // Without a '[' the inner search gives npos, and a search from there finds nothing either, so
    // one test covers both cases.
    const auto start = releaseList.find('{', releaseList.find('['));
    return start == kNone ? "" : WideToUtf8(CutJsonContainer(Utf8ToWide(releaseList.substr(start))));
}

std::string ReadAssetSha256(std::string_view asset) {
    constexpr std::string_view kAlgorithm = "sha256:";
    const std::string digest = ExtractJsonStringA(asset, "digest");
    // "sha256:ab12" gives "ab12"; a digest of another algorithm counts as none.
    return digest.starts_with(kAlgorithm) ? digest.substr(kAlgorithm.size()) : "";
}

// The last installer, and the last archive that is named for Windows or else the first of any name.
void ChooseUpdateAssets(std::string_view release, UpdateInfo& update) {
    const std::wstring text = Utf8ToWide(release);
    for (const std::wstring_view object : ScanJsonObjects(JsonFindArray(text, L"assets"))) {
        const std::string asset = WideToUtf8(object);
        const std::string name = ToLowerAscii(ExtractJsonStringA(asset, "name"));
        // Must come before the Windows test, because "darwin-x64.zip" contains "win-".
        if (ContainsAny(name, {"linux", "macos", "darwin", "mac-", "-mac"})) continue;

        const std::string url = ExtractJsonStringA(asset, "browser_download_url");
        const bool forWindows = ContainsAny(name, {"windows", "win64", "win32", "win-", "-win"});
        // The ending counts, or the "win64.zip.sha256" beside an archive would take its place.
        if (name.ends_with(".exe") && NamesInstaller(name)) {
            update.installer_url = url;
            update.installer_sha256 = ReadAssetSha256(asset);
        } else if (name.ends_with(".zip") && (forWindows || update.zip_url.empty())) {
            update.zip_url = url;
            // Set together with the URL, even to empty, so that the hash of a replaced archive
            // never stays behind.
            update.zip_sha256 = ReadAssetSha256(asset);
        }
    }
}

}  // namespace

UpdateInfo ReadNewestRelease(std::string_view releaseList, const BuildIdentity& running) {
    UpdateInfo update;
    const std::string release = CutNewestRelease(releaseList);
    if (release.empty()) {
        update.error = "No releases found.";
        return update;
    }

    const std::string notes = ExtractJsonStringA(release, "body");
    update.commit = FindLabelledRun(notes, "commit ", "0123456789abcdef");
    update.version = FindLabelledRun(notes, "**Version:** ", "0123456789.");
    if (update.version.empty()) update.version = ExtractJsonStringA(release, "tag_name");
    // Makes a tag such as "v1.4.0" comparable with a running version of "1.4.0".
    if (StartsWithNoCase(update.version, "v")) update.version.erase(0, 1);

    ChooseUpdateAssets(release, update);
    if (update.zip_url.empty() && update.installer_url.empty()) {
        update.error = "No Windows download available for this release.";
    } else if (update.commit.empty()) {
        // Without a commit the versions decide, and any difference counts, not just a higher
        // number.
        update.update_available = update.version != running.version;
    } else {
        // The notes may give a longer commit: "1a2b3c4d5e" is cut to "1a2b3c4" to match the seven
        // digits of the running build. The version plays no part here, so a new build under the
        // same version is an update too.
        update.update_available = update.commit.substr(0, kShortCommitLength) != running.commit;
    }
    return update;
}

std::string FormatUpdateQuestion(const UpdateInfo& update, const BuildIdentity& running) {
    const std::string commit = update.commit.empty() ? "" : " (" + update.commit.substr(0, kShortCommitLength) + ")";
    return "A new version of Lirabel is available!\n\nCurrent version: " + running.version + " (" + running.commit +
           ")\nLatest version: " + update.version + commit + "\n\nDo you want to download and install the update?";
}

bool NamesInstaller(std::string_view nameOrUrl) {
    // Looks for ".exe" anywhere rather than at the end, so a URL with something after the file
    // name still matches.
    return ContainsAny(nameOrUrl, {"setup", "installer"}) && ContainsAny(nameOrUrl, {".exe"});
}

std::string FindListedSha256(std::string_view checksums, std::string_view fileName) {
    while (!checksums.empty()) {
        std::string_view line = TakeUntil(checksums, '\n');
        // For "ab12  app.zip" this takes "ab12" and leaves " app.zip", whose remaining space is
        // trimmed before the comparison.
        const std::string_view sha256 = TakeUntil(line, ' ');
        if (Trim(line) == fileName) return std::string(sha256);
    }
    return {};
}
