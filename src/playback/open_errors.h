// The message boxes for media that does not open. `code` is the sound layer's error code.
#pragma once

#include <string>

void ShowOpenError(const std::wstring& text);
std::wstring DescribeFileError(const std::wstring& path, int code);
std::wstring DescribeUrlError(const std::wstring& url, int code);
