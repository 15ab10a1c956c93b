/*
 * Speaks or silences through the JAWS automation object, which is created for each request and
 * whose methods are found by name. Any step that fails gives false.
 */
#include "platform/speech/jaws.h"

#include <wrl/client.h>

#include <span>

#include "platform/speech/com_text.h"

namespace speech {
namespace {

// `arguments` stand last first, as IDispatch wants them.
bool Invoke(IDispatch& object, const wchar_t* method, std::span<VARIANT> arguments) {
    auto* name = const_cast<wchar_t*>(method);
    DISPID id = 0;
    if (FAILED(object.GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id))) return false;
    DISPPARAMS parameters = {arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
    // The method's own return value is not fetched, so true means only that the call went through.
    return SUCCEEDED(
        object.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr));
}

}  // namespace

bool TellJaws(const Request& request) {
    if (!FindWindowW(L"JFWUI2", nullptr)) return false;
    CLSID apiClass;
    if (FAILED(CLSIDFromProgID(L"FreedomSci.JawsApi", &apiClass))) return false;
    Microsoft::WRL::ComPtr<IDispatch> api;
    if (FAILED(CoCreateInstance(apiClass, nullptr, CLSCTX_SERVER, IID_PPV_ARGS(api.GetAddressOf())))) return false;
    // Empty text without an interrupt asks for nothing and counts as done.
    if (request.text.empty()) return !request.interrupt || Invoke(*api.Get(), L"StopSpeech", {});

    const ComText text(SysAllocString(request.text.c_str()));
    VARIANT arguments[2] = {};
    // SayString takes the text, then the flag, so the flag goes into slot 0. `text` keeps
    // ownership of the string, so the variants are not cleared.
    arguments[0].vt = VT_BOOL;
    arguments[0].boolVal = request.interrupt ? VARIANT_TRUE : VARIANT_FALSE;
    arguments[1].vt = VT_BSTR;
    arguments[1].bstrVal = text.get();
    return Invoke(*api.Get(), L"SayString", arguments);
}

}  // namespace speech
