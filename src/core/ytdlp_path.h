// The copy of yt-dlp in use. Any thread may read or replace it.
#pragma once

#include <string>

// Empty when there is none.
std::wstring GetYtdlpPath();
void SetYtdlpPath(const std::wstring& path);

// Where the self-update keeps its copy; empty when that folder is unknown.
std::wstring GetSelfUpdatedYtdlpPath();
// Never looks in the current folder, which is that of whatever file was double-clicked.
std::wstring FindYtdlp();
