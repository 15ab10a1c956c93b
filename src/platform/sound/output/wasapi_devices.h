// The system's playback devices. The calling thread must have COM running.
#pragma once

#include <windows.h>

#include <mmdeviceapi.h>
#include <wrl/client.h>

#include <optional>
#include <string>

namespace sound {

using Microsoft::WRL::ComPtr;

ComPtr<IMMDeviceEnumerator> CreateDeviceEnumerator();
// The system's id of the default device; empty when there is none.
std::wstring DefaultDeviceId(IMMDeviceEnumerator& enumerator);
// Null unless the device is there and can play.
ComPtr<IMMDevice> FindActiveDevice(IMMDeviceEnumerator& enumerator, const std::wstring& id);
// The system's id for one of our device numbers. This one starts COM by itself.
std::optional<std::wstring> DeviceIdOfNumber(int number);

}  // namespace sound
