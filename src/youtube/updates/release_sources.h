// Where new versions are published.
#pragma once

constexpr wchar_t kOwnRepository[] = L"tarnwick/Lirabel";
constexpr wchar_t kYtdlpRepository[] = L"yt-dlp/yt-dlp";

// A repository's name follows each of them.
constexpr wchar_t kRepositoryApi[] = L"https://api.github.com/repos/";
constexpr wchar_t kRepositorySite[] = L"https://github.com/";
