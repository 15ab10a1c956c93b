/*
 * Checks file names made from templates, and the usual name that replaces a template that is
 * empty, too long, only dots or wrongly formed.
 */
#include "playback/recording_name.h"

#include <gtest/gtest.h>

TEST(RecordingName, FollowsTheTemplateOrFallsBack) {
    // tm counts months from 0 and years from 1900, so this is 2026-01-05, 07:08:09.
    const std::tm time = {9, 8, 7, 5, 0, 126, 1, 4, 0};
    const std::wstring usual = L"2026-01-05_07-08-09";
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"{year}-{month}-{day}_{hour}-{min}-{sec}", usual},
        {L"{année}-{mois}-{jour}_{heure}-{minute}-{seconde}", usual},
        {L"音 {Year} 100%% %F", L"音 {Year} 100% 2026-01-05"},
        {L"..\\%H:%M", L".._07_08"},
        {L"", usual},
        {L"...", usual},
        {L"%Q", usual},
        {L"50%", usual},
        {std::wstring(300, L'x'), usual},
    };
    for (const auto& [nameTemplate, name] : cases) EXPECT_EQ(MakeRecordingFileName(nameTemplate, time), name);
}
