/*
 * Finds the system's playback devices and gives them lasting numbers. BASS_GetDeviceInfo and
 * DeviceIdOfNumber share one DeviceList, which asks the system through the same helpers that are
 * offered to other code. An entry is matched by the system's id and is never removed, so a number
 * keeps its meaning while flags and names are brought up to date.
 */
#include "platform/sound/output/wasapi_devices.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

#include "platform/sound/api/errors.h"
#include "platform/sound/threads/immortal.h"
#include "platform/win/handles.h"

namespace sound {
namespace {

constexpr PROPERTYKEY kFriendlyName = {{0xa45c254e, 0xdf1c, 0x4efd, {0x80, 0x20, 0x67, 0xd1, 0x46, 0xa8, 0x50, 0xe0}},
                                       14};

// Empty on failure. The text is copied into the result before the memory that the system allocated
// is released.
std::wstring IdOf(IMMDevice& device) {
    wchar_t* id = nullptr;
    if (FAILED(device.GetId(&id))) return {};
    return win::ComMemory<wchar_t>(id).get();
}

std::wstring NameOf(IMMDevice& device) {
    ComPtr<IPropertyStore> properties;
    PROPVARIANT value{};
    if (FAILED(device.OpenPropertyStore(STGM_READ, &properties))) return {};
    if (FAILED(properties->GetValue(kFriendlyName, &value))) return {};
    const win::Owned<PROPVARIANT*, PropVariantClear> owner(&value);
    // The value is a union, so the pointer may be read only when the type says that it is a wide
    // string. The copy is made before the owner clears the value.
    return value.vt == VT_LPWSTR ? value.pwszVal : L"";
}

// Every device seen in this run, in the order in which they were first seen.
class DeviceList {
public:
    // The name in info points into names_, so copies of a Device stay usable after the lock is
    // released.
    struct Device {
        std::wstring id;
        BASS_DEVICEINFO info;
    };

    // The system is asked again when a walk through the list begins, and for a number that is not known yet.
    std::optional<Device> Find(int number) {
        if (number < 1) return std::nullopt;
        const std::size_t index = number - 1;
        std::lock_guard guard(mutex_);
        // With three devices known, numbers 1 and 4 ask the system, while 2 and 3 are answered
        // from the list. A walk thus sees one state until it runs past the end.
        if (index == 0 || index >= devices_.size()) Refresh();
        return index < devices_.size() ? std::optional(devices_[index]) : std::nullopt;
    }

private:
    void Refresh() {
        // Cleared first, so that a device which is no longer active stays in the list without the
        // enabled and default flags. If the system cannot be asked, all of them stay that way.
        for (Device& device : devices_) device.info.flags = 0;
        // Declared before the COM pointers, so that they are released before this scope ends.
        const win::ComScope com(COINIT_APARTMENTTHREADED);
        const auto enumerator = CreateDeviceEnumerator();
        ComPtr<IMMDeviceCollection> active;
        UINT count = 0;
        if (!enumerator || FAILED(enumerator->EnumAudioEndpoints(eRender, DEVICE_STATE_ACTIVE, &active))) return;
        if (FAILED(active->GetCount(&count))) return;

        const std::wstring defaultId = DefaultDeviceId(*enumerator.Get());
        for (UINT i = 0; i < count; ++i) {
            ComPtr<IMMDevice> device;
            if (FAILED(active->Item(i, &device))) continue;
            const std::wstring id = IdOf(*device.Get());
            // A device without an id could not be recognised again. Skipping it also means that an
            // empty defaultId, when there is no default, matches nothing.
            if (!id.empty()) Note(id, NameOf(*device.Get()), id == defaultId);
        }
    }

    void Note(const std::wstring& id, const std::wstring& name, bool isDefault) {
        auto device = std::ranges::find(devices_, id, &Device::id);
        // New devices go to the end, as any other place would shift the numbers after it.
        if (device == devices_.end()) device = devices_.insert(device, {id, {}});
        // The nodes of a set do not move when others are added, so the pointer holds. A renamed
        // device gets a second text, and the old one stays for those who still point to it.
        device->info.name = names_.insert(name).first->c_str();
        device->info.flags = BASS_DEVICE_ENABLED;
        if (isDefault) device->info.flags |= BASS_DEVICE_DEFAULT;
    }

    std::mutex mutex_;
    std::vector<Device> devices_;
    std::set<std::wstring> names_;  // kept for good, since callers point into them
};

}  // namespace

ComPtr<IMMDeviceEnumerator> CreateDeviceEnumerator() {
    ComPtr<IMMDeviceEnumerator> enumerator;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, IID_PPV_ARGS(&enumerator)))) {
        return nullptr;
    }
    return enumerator;
}

std::wstring DefaultDeviceId(IMMDeviceEnumerator& enumerator) {
    ComPtr<IMMDevice> device;
    return SUCCEEDED(enumerator.GetDefaultAudioEndpoint(eRender, eMultimedia, &device)) ? IdOf(*device.Get()) : L"";
}

ComPtr<IMMDevice> FindActiveDevice(IMMDeviceEnumerator& enumerator, const std::wstring& id) {
    ComPtr<IMMDevice> device;
    DWORD state = 0;
    // An empty id is refused here, so the result of DefaultDeviceId can be passed on unchecked.
    if (id.empty() || FAILED(enumerator.GetDevice(id.c_str(), &device))) return nullptr;
    // The system also finds devices that are disabled or unplugged, hence the look at the state.
    if (FAILED(device->GetState(&state)) || state != DEVICE_STATE_ACTIVE) return nullptr;
    return device;
}

// A known device that is unplugged still yields its id; whether it can play is for
// FindActiveDevice to tell.
std::optional<std::wstring> DeviceIdOfNumber(int number) {
    const auto device = Immortal<DeviceList>().Find(number);
    return device ? std::optional(device->id) : std::nullopt;
}

}  // namespace sound

// On failure `info` is left untouched. A device that is known but gone succeeds, with flags of 0.
bool BASS_GetDeviceInfo(int device, BASS_DEVICEINFO* info) {
    const auto found = sound::Immortal<sound::DeviceList>().Find(device);
    if (!sound::Check(found.has_value(), BASS_ERROR_DEVICE)) return false;
    *info = found->info;
    return true;
}
