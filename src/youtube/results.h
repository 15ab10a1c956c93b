// The videos in what yt-dlp prints and in what the Data API answers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The id and the title are never empty.
struct YouTubeResult {
    std::wstring video_id;
    std::wstring title;
    std::wstring channel;
    std::wstring duration;  // as yt-dlp prints it
};

struct YouTubePage {
    std::vector<YouTubeResult> results;
    std::wstring next_page_token = {};  // empty on the last page
};

// One JSON object to a line; warnings and errors between them are passed over.
std::vector<YouTubeResult> ReadYtdlpLines(std::wstring_view output);
YouTubePage ReadApiAnswer(std::wstring_view answer);

// "Title - Channel [3:05]"
std::wstring DescribeYouTubeResult(const YouTubeResult& result);
