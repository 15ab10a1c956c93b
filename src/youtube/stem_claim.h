#pragma once

#include <string>

// Held while yt-dlp works on the file of that stem: two runs at once would write into the same partial file, and a
// file is rewritten with its chapters after it has got its name.
class StemClaim {
public:
    // Waits until no other thread holds it.
    explicit StemClaim(std::wstring stem);
    StemClaim(const StemClaim&) = delete;
    StemClaim& operator=(const StemClaim&) = delete;
    ~StemClaim();

    static bool IsHeld(const std::wstring& stem);

private:
    std::wstring stem_;
};
