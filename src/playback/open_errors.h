// The message boxes for media that does not open. `code` is the sound layer's error code.
#pragma once

#include <string>

void ShowOpenError(const std::wstring& text);
std::wstring DescribeFileError(const std::wstring& path, int code);
std::wstring DescribeUrlError(const std::wstring& url, int code);

void ShowMissingVideoLibrary(const std::wstring& path);
// A video's failure is spoken instead: the translation key for that path or URL.
const char* GetVideoFailureKey(const std::wstring& media);
