#include "platform/speech/nvda.h"

#include <windows.h>

#include <cstdlib>

#include "nvda_controller.h"
#include "platform/win/guard.h"
#include "platform/win/handles.h"

// The generated stubs allocate through these.
void* __RPC_USER MIDL_user_allocate(SIZE_T size) { return std::malloc(size); }
void __RPC_USER MIDL_user_free(void* memory) { std::free(memory); }

namespace speech {
namespace {

void FreeBinding(RPC_BINDING_HANDLE binding) { RpcBindingFree(&binding); }
using Binding = win::Owned<RPC_BINDING_HANDLE, FreeBinding>;

// A binding serves one request: a kept one would lose the first request after NVDA has restarted.
Binding Bind() {
    std::wstring address = L"ncalrpc:[" + NvdaEndpoint() + L"]";
    RPC_BINDING_HANDLE binding = nullptr;
    if (RpcBindingFromStringBindingW(reinterpret_cast<RPC_WSTR>(address.data()), &binding) != RPC_S_OK) return {};
    return Binding(binding);
}

}  // namespace

std::wstring NvdaEndpoint() {
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    wchar_t desktop[MAX_PATH] = {};
    GetUserObjectInformationW(GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, desktop, sizeof desktop, nullptr);
    return L"NvdaCtlr." + std::to_wstring(session) + L"." + desktop;
}

bool TellNvda(const Request& request) {
    const Binding binding = Bind();
    if (!binding) return false;
    // With nobody listening, the stubs raise an exception instead of returning a status.
    const auto fault = win::RunGuarded([&] {
        if (request.interrupt) NvdaCancel(binding.get());
        if (!request.text.empty()) NvdaSpeak(binding.get(), request.text.c_str());
    });
    return fault == 0;
}

}  // namespace speech
