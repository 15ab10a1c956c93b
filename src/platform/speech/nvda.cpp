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

Binding Bind() {
    std::wstring address = L"ncalrpc:[" + NvdaEndpoint() + L"]";
    RPC_BINDING_HANDLE binding = nullptr;
    if (RpcBindingFromStringBindingW(reinterpret_cast<RPC_WSTR>(address.data()), &binding) != RPC_S_OK) return {};
    return Binding(binding);
}

bool Send(const Binding& binding, const Request& request) {
    const auto call = [&] {
        if (request.interrupt) NvdaCancel(binding.get());
        if (!request.text.empty()) NvdaSpeak(binding.get(), request.text.c_str());
    };
    // With nobody listening, the stubs raise an exception instead of returning a status.
    return binding && win::RunGuarded(call) == 0;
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
    // Never destroyed: a call may be stuck on it while the process ends.
    static Binding& binding = *new Binding;
    if (Send(binding, request)) return true;

    // NVDA may have started or restarted. The old connection must be gone first, or the new binding would share it.
    binding.reset();
    binding = Bind();
    if (!Send(binding, request)) binding.reset();
    return binding != nullptr;
}

}  // namespace speech
