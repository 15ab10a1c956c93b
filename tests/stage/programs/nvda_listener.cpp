// Listens where NVDA would, and reports what it is told until its standard input ends.
#include "nvda_controller.h"
#include "platform/speech/nvda.h"
#include "report.h"

error_status_t HearNvdaTest(handle_t) { return RPC_S_OK; }

error_status_t HearNvdaSpeak(handle_t, const wchar_t* text) {
    ReportSaid(text);
    return RPC_S_OK;
}

error_status_t HearNvdaCancel(handle_t) {
    Report("stop");
    return RPC_S_OK;
}

int main() {
    // The two names are held in strings of our own because RPC_WSTR points to characters that are
    // not const.
    std::wstring protocol = L"ncalrpc";
    std::wstring endpoint = speech::NvdaEndpoint();
    if (RpcServerUseProtseqEpW(reinterpret_cast<RPC_WSTR>(protocol.data()), RPC_C_PROTSEQ_MAX_REQS_DEFAULT,
                               reinterpret_cast<RPC_WSTR>(endpoint.data()), nullptr) != RPC_S_OK ||
        RpcServerRegisterIf(HearNvdaController_v1_0_s_ifspec, nullptr, nullptr) != RPC_S_OK ||
        RpcServerListen(1, RPC_C_LISTEN_MAX_CALLS_DEFAULT, TRUE) != RPC_S_OK) {
        return 1;
    }
    // The TRUE given to RpcServerListen makes it return at once. Calls are then answered on the
    // RPC runtime's threads while this one waits for the input to end.
    Report("ready");
    WaitForEndOfInput();
}
