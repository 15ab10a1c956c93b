// Owning types for what Windows hands out. Each frees its resource when it goes out of scope.
#pragma once

#include <windows.h>

#include <objbase.h>

#include <memory>
#include <type_traits>

namespace win {

template <auto Free>
struct Freer {
    template <typename T>
    void operator()(T* resource) const {
        Free(resource);
    }
};

// Owns a handle or pointer of type `Raw` that the function `Free` releases.
template <typename Raw, auto Free>
using Owned = std::unique_ptr<std::remove_pointer_t<Raw>, Freer<Free>>;

using Handle = Owned<HANDLE, CloseHandle>;
using FindHandle = Owned<HANDLE, FindClose>;
using Menu = Owned<HMENU, DestroyMenu>;
using RegistryKey = Owned<HKEY, RegCloseKey>;
template <typename T>
using LocalMemory = Owned<T*, LocalFree>;
template <typename T>
using ComMemory = Owned<T*, CoTaskMemFree>;

// For the calls that report failure with INVALID_HANDLE_VALUE: the result is null then.
template <typename Owner = Handle>
Owner OwnIfValid(HANDLE handle) {
    return Owner(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// Keeps COM running on the calling thread.
class ComScope {
public:
    explicit ComScope(COINIT model) : started_(SUCCEEDED(CoInitializeEx(nullptr, model))) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (started_) CoUninitialize();
    }

private:
    bool started_;
};

// Looks an entry point up by name; false when the module lacks it.
template <typename Function>
bool FindEntryPoint(HMODULE module, const char* name, Function*& entry) {
    entry = reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return entry != nullptr;
}

}  // namespace win
