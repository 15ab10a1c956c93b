/*
 * Checks which file names episodes are saved under. Plan builds episodes from bare titles, has the
 * planner work against a real temporary folder, and cuts the folder off the paths it gets back.
 * The answer depends on the other titles, on unfinished requests and on files already on disk, so
 * the order in which a test writes files matters.
 */
#include "online/podcasts/download_plan.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files.h"
#include "core/text.h"
#include "online/podcasts/episode_names.h"

namespace {

using Names = std::vector<std::wstring>;

class DownloadPlanTest : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directory(folder_); }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The names that episodes with those titles, each with a URL of its own, are to be saved under.
    Names Plan(const Names& titles, const std::vector<DownloadRequest>& unfinished = {}) {
        std::vector<PodcastEpisode> episodes;
        for (const std::wstring& title : titles) {
            episodes.push_back({title, L"", L"http://a.example/" + std::to_wstring(episodes.size()), L"", L""});
        }
        const DownloadPlan plan = PlanEpisodeDownloads(episodes, folder_, unfinished);
        // An episode must be either requested or counted as skipped, so none can vanish unnoticed.
        EXPECT_EQ(plan.requests.size() + plan.skipped, titles.size());
        Names names;
        for (const DownloadRequest& request : plan.requests) names.push_back(request.path.substr(folder_.size() + 1));
        return names;
    }

    const std::wstring folder_ = std::filesystem::temp_directory_path() / L"download plan";
};

TEST(EpisodeNames, AnExtensionIsAFewLettersAndDigits) {
    EXPECT_EQ(GetUrlFileExtension(L"https://a.example/b.M4a?v=1.2/3"), L".M4a");
    EXPECT_EQ(GetUrlFileExtension(L"https://a.example/b.tar.gz"), L".gz");
    // Dots in the host or in a directory do not count, and eleven letters are too many; such
    // addresses fall back to .mp3.
    for (const std::wstring path : {L"", L"/", L"/v1.2/b", L"/b.", L"/b.ogg:stream", L"/b.\\..\\..\\c", L"/b.ogg ",
                                    L"/b.ogé", L"/b.abcdefghijk"}) {
        EXPECT_EQ(GetUrlFileExtension(L"https://a.example" + path), L".mp3") << path;
    }
}

TEST_F(DownloadPlanTest, ATitleCannotChooseThePlaceOrAnUnusableName) {
    EXPECT_EQ(Plan({L"..\\..\\up", L"Why?\t. .", L"CON", L"..."}),
              (Names{L".._.._up.mp3", L"Why__.mp3", L"_CON.mp3", L"episode.mp3"}));
    for (const std::size_t folderLength : {10, 200}) {
        const std::wstring stem = MakeEpisodeStem(std::wstring(1000, L'x'), std::wstring(folderLength, L'f'));
        EXPECT_TRUE(stem.starts_with(L"xxxxxxxxxx"));
        // The literal reserves room for a separator, a namesake number, a long extension and a
        // temporary ending, 24 characters in all. A folder of 200 therefore leaves the stem at
        // most 35.
        EXPECT_LT(folderLength + stem.size() + wcslen(L"\\ (3000).abcdefghij.~new"), std::size_t{MAX_PATH});
    }
}

TEST_F(DownloadPlanTest, NamesakesGetAFileEachHoweverTheyAreAskedFor) {
    // Names are compared without regard to case, so the third title gets number 3. The last title
    // collides with the name made for the second.
    EXPECT_EQ(Plan({L"Été", L"Été", L"éTÉ", L"Été (2)"}),
              (Names{L"Été.mp3", L"Été (2).mp3", L"éTÉ (3).mp3", L"Été (2) (2).mp3"}));

    const std::wstring first = JoinPath(folder_, L"Été.mp3");
    // An unfinished request with the same URL is the same episode and keeps its name; one with
    // another URL holds the name against it.
    EXPECT_EQ(Plan({L"Été"}, {{L"", first, L"http://a.example/0"}}), Names{L"Été.mp3"});
    EXPECT_EQ(Plan({L"Été"}, {{L"", first, L"http://a.example/other"}}), Names{L"Été (2).mp3"});

    ASSERT_TRUE(WriteWholeFile(first, "sound"));
    // The file on disk counts as the download of the title spelled exactly like it, which is
    // skipped. A namesake gets the next number.
    EXPECT_EQ(Plan({L"Été", L"Été"}), Names{L"Été (2).mp3"});
    EXPECT_EQ(Plan({L"éTÉ", L"Été"}), Names{L"éTÉ (2).mp3"});

    ASSERT_TRUE(WriteWholeFile(JoinPath(folder_, L"éTÉ (2).mp3"), "sound"));
    EXPECT_EQ(Plan({L"éTÉ"}), Names{});
}

}  // namespace
