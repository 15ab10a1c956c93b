// What the code-hosting service says about a project's releases: its JSON answers and a release's list of checksums.
#pragma once

#include <string>
#include <string_view>

struct BuildIdentity {
    std::string version;
    std::string commit;  // seven hexadecimal digits
};

struct UpdateInfo {
    bool update_available = false;
    std::string version;
    std::string commit;  // as the release notes give it; empty when they do not
    // Each URL is empty without such a file, and its SHA-256 when the release publishes none.
    std::string zip_url;
    std::string zip_sha256;
    std::string installer_url;
    std::string installer_sha256;
    std::string error;  // for the user; empty on success
    bool automatic = false;
};

// Judges the first release of a list, which is the newest.
UpdateInfo ReadNewestRelease(std::string_view releaseList, const BuildIdentity& running);
std::string FormatUpdateQuestion(const UpdateInfo& update, const BuildIdentity& running);
bool NamesInstaller(std::string_view nameOrUrl);

// From lines as sha256sum prints them. Empty when none names exactly that file.
std::string FindListedSha256(std::string_view checksums, std::string_view fileName);
