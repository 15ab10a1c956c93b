#include "online/radio/countries.h"

#include <atomic>

#include "online/radio/station_services.h"
#include "platform/win/handles.h"
#include "resources/ids.h"

namespace {

// The thread alone touches the list until it sets `g_radioCountriesLoaded`. It is not waited for at exit, so the list
// is never destroyed.
auto& g_radioCountries = *new std::vector<std::wstring>;
std::atomic<bool> g_radioCountriesLoaded = false;
std::atomic<bool> g_radioCountriesLoading = false;

DWORD WINAPI CountriesThreadProc(void* argument) {
    g_radioCountries = FetchRadioBrowserCountries();
    g_radioCountriesLoaded = true;
    g_radioCountriesLoading = false;
    const auto dialog = static_cast<HWND>(argument);
    if (IsWindow(dialog)) PostMessageW(dialog, WM_RADIO_COUNTRIES_LOADED, 0, 0);
    return 0;
}

}  // namespace

void RequestRadioCountries(HWND dialog) {
    // In this order, because the thread sets the second before it clears the first.
    if (g_radioCountriesLoading || g_radioCountriesLoaded) return;
    g_radioCountriesLoading = true;
    const win::Handle thread(CreateThread(nullptr, 0, CountriesThreadProc, dialog, 0, nullptr));
    if (!thread) g_radioCountriesLoading = false;
}

std::vector<std::wstring> GetRadioCountries() {
    return g_radioCountriesLoaded ? g_radioCountries : std::vector<std::wstring>();
}
