/*
 * Reads Unicode text and file paths from the Windows clipboard and puts text on it. Each function
 * holds the clipboard through a scope object, which opens it and closes it again on every return
 * path. The readers copy what they find into strings of their own before that scope ends, since
 * the handles stay the clipboard's.
 */
#include "core/clipboard.h"

#include <shellapi.h>

#include <cstring>

#include "platform/win/handles.h"

namespace {

class OpenedClipboard {
public:
    // Whoever watches the clipboard holds it for a moment after every change.
    explicit OpenedClipboard(HWND owner = nullptr) {
        // Five tries with 10 ms after each failure, so a blocked clipboard costs the caller about
        // 50 ms.
        for (int attempt = 0; attempt < 5; ++attempt) {
            open_ = OpenClipboard(owner);
            if (open_) return;
            Sleep(10);
        }
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }

    bool IsOpen() const { return open_; }
    HANDLE Get(UINT format) const { return open_ ? GetClipboardData(format) : nullptr; }

private:
    bool open_ = false;
};

}  // namespace

std::wstring GetClipboardText() {
    const OpenedClipboard clipboard;
    HANDLE memory = clipboard.Get(CF_UNICODETEXT);
    const auto* characters = static_cast<const wchar_t*>(memory ? GlobalLock(memory) : nullptr);
    if (!characters) return {};
    // The block may lack a terminating zero, so its size bounds the search: 12 bytes give at most
    // 6 characters.
    std::wstring text(characters, wcsnlen(characters, GlobalSize(memory) / sizeof(wchar_t)));
    GlobalUnlock(memory);
    return text;
}

std::vector<std::wstring> GetClipboardFiles() {
    const OpenedClipboard clipboard;
    auto* drop = static_cast<HDROP>(clipboard.Get(CF_HDROP));
    const UINT count = drop ? DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) : 0;

    std::vector<std::wstring> paths;
    std::vector<wchar_t> path(32768 + 1);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size()));
        // A length of 32768 fills the buffer and may be a cut path, so it is skipped; 32767 still
        // passes.
        if (length > 0 && length + 1 < path.size()) paths.emplace_back(path.data());
    }
    return paths;
}

bool SetClipboardText(HWND owner, const std::wstring& text) {
    const std::size_t size = (text.size() + 1) * sizeof(wchar_t);
    // Filled before the clipboard is opened, to keep that short. Until release(), each early
    // return frees the block.
    win::Owned<HGLOBAL, GlobalFree> memory(GlobalAlloc(GMEM_MOVEABLE, size));
    void* characters = memory ? GlobalLock(memory.get()) : nullptr;
    if (!characters) return false;
    std::memcpy(characters, text.c_str(), size);
    GlobalUnlock(memory.get());

    const OpenedClipboard clipboard(owner);
    if (!clipboard.IsOpen() || !EmptyClipboard() || !SetClipboardData(CF_UNICODETEXT, memory.get())) return false;
    static_cast<void>(memory.release());  // The clipboard owns it now.
    return true;
}
