// Stands in for yt-dlp.exe. It hands its arguments to the test (stage/ytdlp.py) and prints the answer as it arrives: on
// the output stream with exit code 0 for status 200, else on the error stream with exit code 1.
#include <windows.h>

#include <wininet.h>

#include <string>

int wmain(int count, wchar_t** words) {
    std::wstring arguments;
    // The real one obeys such a file in the current folder.
    if (GetFileAttributesW(L"yt-dlp.conf") != INVALID_FILE_ATTRIBUTES) (arguments += L"yt-dlp.conf") += L'\0';
    for (int i = 1; i < count; ++i) (arguments += words[i]) += L'\0';

    const HINTERNET session = InternetOpenW(L"yt-dlp", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    const HINTERNET server =
        InternetConnectW(session, L"yt-dlp.test", 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    const HINTERNET request =
        HttpOpenRequestW(server, L"POST", L"/", nullptr, nullptr, nullptr, INTERNET_FLAG_NO_CACHE_WRITE, 0);
    DWORD patience = 600'000;
    InternetSetOptionW(request, INTERNET_OPTION_RECEIVE_TIMEOUT, &patience, sizeof patience);
    if (!HttpSendRequestW(request, nullptr, 0, arguments.data(), arguments.size() * sizeof(wchar_t))) return 2;

    DWORD status = 0, length = sizeof status;
    HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr);
    const bool good = status == HTTP_STATUS_OK;
    while (InternetQueryDataAvailable(request, &length, 0, 0) && length > 0) {
        std::string piece(length, '\0');
        if (!InternetReadFile(request, piece.data(), length, &length)) break;
        WriteFile(GetStdHandle(good ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE), piece.data(), length, &length, nullptr);
    }
    return good ? 0 : 1;
}
