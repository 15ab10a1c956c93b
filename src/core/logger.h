// A small log in the user's local application data. Any thread may write; a line that cannot be written is dropped.
#pragma once

#include <string>

std::wstring GetLogFilePath();
void InitLogger();
void ShutdownLogger();
void WriteLogLine(const char* tag, const char* message);
