/*
 * Checks how a release list becomes an UpdateInfo, how a checksum is looked up by file name, and
 * what the update script says for awkward paths. ListReleases builds the answers, and
 * ReadNewestRelease compares them with kRunning and picks the downloads. Since each made-up URL
 * and checksum carries its asset's name, a value taken from the wrong asset shows up as a
 * mismatch.
 */
#include <gtest/gtest.h>

#include "youtube/updates/release_answers.h"
#include "youtube/updates/update_script.h"

namespace {

const BuildIdentity kRunning = {"1.0.16", "abc1234"};

// Each asset's URL and checksum are made from its name. An older release follows.
std::string ListReleases(const std::string& tag, const std::string& body, const std::vector<std::string>& names) {
    std::string assets;
    for (const std::string& name : names) {
        assets += std::string(assets.empty() ? "" : ",") + R"({"name": ")" + name +
                  R"(","uploader":{"login":"ci[bot]"},"digest":"sha256:sum of )" + name +
                  R"(","browser_download_url":"https:\/\/files\/)" + name + R"("})";
    }
    // Holds traps for a plain text search: brackets inside the release name, a commit outside the
    // body, and a Windows zip that belongs to the older release.
    return R"([{"assets_url":"x","tag_name":")" + tag + R"(","name":"Fix } and ]","assets":[)" + assets +
           R"(],"body":)" + body + R"(,"url":"commit 999"},{"tag_name":"v0.1","assets":[{"name":"old-win64.zip"}]}])";
}

TEST(Releases, TheCommitDecidesAndElseTheVersion) {
    // A release commit that begins with the running one is the same build, so abc1234fff is no
    // update even under version 2. The shorter abc123 counts as different although the versions
    // match. Without a commit any other version is offered, even the lower 1.0.15, and a tag
    // without a number leaves the version to the body, where "soon" is passed over.
    const struct {
        std::string tag, body, version, commit;
        bool available;
    } rows[] = {
        {"v1.0.16", "null", "1.0.16", "", false},
        {"V1.0.15", R"("")", "1.0.15", "", true},
        {"v2", R"("From commit abc1234fff")", "2", "abc1234fff", false},
        {"v1.0.16", R"("A \"commit \" } C:\\\r\ncommit abc123 ")", "1.0.16", "abc123", true},
        {"nightly", R"("**Version:** soon\n**Version:** 1.2.0\\")", "1.2.0", "", true},
    };
    for (const auto& row : rows) {
        const UpdateInfo update = ReadNewestRelease(ListReleases(row.tag, row.body, {"a.zip"}), kRunning);
        EXPECT_EQ(std::tie(update.version, update.commit, update.update_available),
                  std::tie(row.version, row.commit, row.available));
    }
}

TEST(Releases, TheWindowsDownloadsAreChosenWithTheirOwnChecksums) {
    // A Windows name beats a zip listed earlier, in any letter case, and "darwin" does not count
    // as one although it contains "win". With no such name the first zip is taken, but a plain
    // App.exe is never taken as the installer.
    const struct {
        std::vector<std::string> names;
        std::string zip, installer;
    } rows[] = {
        {{"App-linux.zip", "App-Setup.exe", "App-win64.zip", "source.zip"}, "App-win64.zip", "App-Setup.exe"},
        {{"a.zip", "b.zip", "App.exe"}, "a.zip", ""},
        {{"a.zip", "win32.zip", "WINDOWS.ZIP", "darwin-x.zip"}, "WINDOWS.ZIP", ""},
        {{"setup.exe", "Installer.EXE", "mac-setup.exe"}, "", "Installer.EXE"},
        // What tools/package makes.
        {{"Lirabel-win64.zip", "Lirabel-win64.zip.sha256"}, "Lirabel-win64.zip", ""},
    };
    const auto prefixed = [](const char* prefix, const std::string& name) { return name.empty() ? "" : prefix + name; };
    for (const auto& row : rows) {
        const UpdateInfo update = ReadNewestRelease(ListReleases("v2", "null", row.names), kRunning);
        EXPECT_EQ(update.zip_url, prefixed("https://files/", row.zip));
        EXPECT_EQ(update.zip_sha256, prefixed("sum of ", row.zip));
        EXPECT_EQ(update.installer_url, prefixed("https://files/", row.installer));
        EXPECT_EQ(update.installer_sha256, prefixed("sum of ", row.installer));
    }
}

TEST(Releases, WithoutAReleaseOrADownloadThereIsNoUpdate) {
    const std::pair<std::string, std::string> rows[] = {
        {"[]", "No releases found."},
        {R"({"message":"API rate limit exceeded"})", "No releases found."},
        {ListReleases("v2", "null", {"App-linux.zip"}), "No Windows download available for this release."},
    };
    for (const auto& [answer, error] : rows) {
        const UpdateInfo update = ReadNewestRelease(answer, kRunning);
        EXPECT_EQ(update.error, error);
        EXPECT_FALSE(update.update_available);
    }
}

TEST(Releases, AChecksumIsThatOfExactlyTheNamedFile) {
    // The wanted name also occurs inside the .sig and old- lines, so only a whole name may match,
    // with the carriage return left out.
    const char* list = "11  yt-dlp\n22  yt-dlp.exe.sig\n33  old-yt-dlp.exe\r\n44  yt-dlp.exe\r\n55  yt-dlp_x86.exe";
    EXPECT_EQ(FindListedSha256(list, "yt-dlp.exe"), "44");
    EXPECT_EQ(FindListedSha256(list, "dlp.exe"), "");
}

TEST(UpdateScript, NoPathCanChangeACommand) {
    // Percent signs are doubled on every line, since a batch file would expand %OS%. Apostrophes
    // are doubled only inside PowerShell's single quotes, the curly one too because PowerShell
    // lets it end such a string.
    EXPECT_EQ(MakeUpdateScript(L"C:\\O'Neil\\u.zip", L"D:\\d’Arc & %OS% 音", L"100%.exe"),
              "@echo off\r\n"
              "chcp 65001 > nul\r\n"
              "echo Updating Lirabel...\r\n"
              "timeout /t 2 /nobreak > nul\r\n"
              "powershell -Command \"Expand-Archive -LiteralPath 'C:\\O''Neil\\u.zip' "
              "-DestinationPath 'D:\\d’’Arc & %%OS%% 音\\update_temp' -Force\"\r\n"
              "xcopy /s /y /q \"D:\\d’Arc & %%OS%% 音\\update_temp\\*\" \"D:\\d’Arc & %%OS%% 音\\\"\r\n"
              "rmdir /s /q \"D:\\d’Arc & %%OS%% 音\\update_temp\"\r\n"
              "del \"C:\\O'Neil\\u.zip\"\r\n"
              "start \"\" \"D:\\d’Arc & %%OS%% 音\\100%%.exe\"\r\n"
              "del \"%~f0\"\r\n");
}

}  // namespace
