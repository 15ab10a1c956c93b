#include "youtube/process.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cwctype>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/win/handles.h"

namespace {

using AttributeList = win::Owned<LPPROC_THREAD_ATTRIBUTE_LIST, DeleteProcThreadAttributeList>;

// Windows closes the job when our process ends, however it ends.
bool SetEndsWithJob(HANDLE job, bool ends) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = ends ? JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE : 0;
    return SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
}

// Null when it does not start.
win::Handle StartInJob(std::wstring commandLine, HANDLE output, HANDLE job) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> storage(size);
    STARTUPINFOEXW startup = {};
    startup.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    if (!InitializeProcThreadAttributeList(startup.lpAttributeList, 1, 0, &size)) return nullptr;
    const AttributeList attributes(startup.lpAttributeList);
    // Without this list it would also inherit the pipe of a run on another thread, and keep that one from ending.
    if (!UpdateProcThreadAttribute(attributes.get(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &output, sizeof output,
                                   nullptr, nullptr)) {
        return nullptr;
    }

    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.StartupInfo.wShowWindow = SW_HIDE;
    startup.StartupInfo.hStdOutput = startup.StartupInfo.hStdError = output;
    PROCESS_INFORMATION started;
    // Suspended, so that it has no child before it is in the job.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW | CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                        &startup.StartupInfo, &started)) {
        return nullptr;
    }
    win::Handle process(started.hProcess);
    const win::Handle thread(started.hThread);
    if (!AssignProcessToJobObject(job, process.get())) {
        TerminateProcess(process.get(), ERROR_PROCESS_ABORTED);
        return nullptr;
    }
    ResumeThread(thread.get());
    return process;
}

// Not joinable when the system cannot start another thread. A run then does without what the thread would have done, as
// it did before there was such a thread, rather than fail or end the program.
template <typename Function>
std::jthread StartHelperThread(Function function) {
    try {
        return std::jthread(std::move(function));
    } catch (const std::system_error&) {
        return {};
    }
}

// A read of an anonymous pipe has no time limit, so a second thread ends the job, which breaks the pipe.
class SilenceWatch {
public:
    SilenceWatch(HANDLE job, std::optional<std::chrono::milliseconds> limit) {
        if (limit) thread_ = StartHelperThread([=, this](std::stop_token stop) { Watch(job, *limit, stop); });
    }

    void NoteOutput() {
        const std::lock_guard hold(lock_);
        heard_ = true;
        changed_.notify_one();
    }

    // Stops watching, and tells whether the job had been ended.
    bool Finish() {
        thread_ = {};
        return expired_;
    }

private:
    void Watch(HANDLE job, std::chrono::milliseconds limit, std::stop_token stop) {
        std::unique_lock hold(lock_);
        while (changed_.wait_for(hold, stop, limit, [this] { return heard_; })) heard_ = false;
        expired_ = !stop.stop_requested();
        if (expired_) TerminateJobObject(job, ERROR_TIMEOUT);
    }

    std::mutex lock_;
    std::condition_variable_any changed_;
    bool heard_ = false;
    bool expired_ = false;
    std::jthread thread_;
};

constexpr DWORD kSweepPeriodMs = 100;
constexpr DWORD kMostJobProcesses = 64;

bool IsConsoleHost(HANDLE process) {
    std::array<wchar_t, MAX_PATH> path;
    DWORD length = path.size();
    if (!QueryFullProcessImageNameW(process, 0, path.data(), &length)) return false;
    std::wstring_view name(path.data(), length);
    name = name.substr(name.find_last_of(L"\\/") + 1);
    return std::ranges::equal(name, std::wstring_view(L"conhost.exe"),
                              [](wchar_t a, wchar_t b) { return std::towlower(a) == b; });
}

// Ends the job's processes when all that is left of it are console hosts; false while anything else runs in it.
bool EndIfOnlyConsoleHostsAreLeft(HANDLE job) {
    struct {
        JOBOBJECT_BASIC_PROCESS_ID_LIST list;
        ULONG_PTR more[kMostJobProcesses];
    } members = {};
    members.list.NumberOfAssignedProcesses = kMostJobProcesses;
    if (!QueryInformationJobObject(job, JobObjectBasicProcessIdList, &members, sizeof members, nullptr)) return false;
    std::vector<win::Handle> hosts;
    for (DWORD i = 0; i < members.list.NumberOfProcessIdsInList; ++i) {
        const DWORD id = static_cast<DWORD>(members.list.ProcessIdList[i]);
        win::Handle member(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, id));
        // One that has ended since has no handle, or its number may be another process's by now.
        BOOL inJob = FALSE;
        if (!member || !IsProcessInJob(member.get(), job, &inJob) || !inJob) continue;
        if (!IsConsoleHost(member.get())) return false;
        hosts.push_back(std::move(member));
    }
    for (const win::Handle& host : hosts) TerminateProcess(host.get(), 0);
    return true;
}

// Under Wine a console program starts its console host itself, so the host inherits the output pipe too, and now and
// then outlives the program for good. Once the program has ended, hosts that are all that is left of its job serve
// nobody and would hold its output open: they are ended. Its own children are still waited for.
class LeftHostSweep {
public:
    LeftHostSweep(HANDLE job, HANDLE process) : stopped_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        if (stopped_) thread_ = StartHelperThread([=, this] { Sweep(job, process); });
    }
    LeftHostSweep(const LeftHostSweep&) = delete;
    LeftHostSweep& operator=(const LeftHostSweep&) = delete;
    ~LeftHostSweep() {
        if (stopped_) SetEvent(stopped_.get());
    }

private:
    void Sweep(HANDLE job, HANDLE process) const {
        const std::array waits = {stopped_.get(), process};
        if (WaitForMultipleObjects(waits.size(), waits.data(), FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return;
        while (!EndIfOnlyConsoleHostsAreLeft(job)) {
            if (WaitForSingleObject(stopped_.get(), kSweepPeriodMs) != WAIT_TIMEOUT) return;
        }
    }

    win::Handle stopped_;
    std::jthread thread_;
};

std::string ReadUntilClosed(HANDLE pipe, SilenceWatch& watch) {
    std::string output;
    std::array<char, 4095> buffer;
    for (DWORD length; ReadFile(pipe, buffer.data(), buffer.size(), &length, nullptr) && length > 0;) {
        const std::string_view piece(buffer.data(), length);
        output += piece.substr(0, piece.find('\0'));
        watch.NoteOutput();
    }
    return output;
}

}  // namespace

std::optional<ProcessResult> RunHiddenProcess(const std::wstring& program, const std::wstring& arguments,
                                              const ProcessLimits& limits) {
    const win::Handle job(CreateJobObjectW(nullptr, nullptr));
    HANDLE readEnd, writeEnd;
    if (!job || !SetEndsWithJob(job.get(), true) || !CreatePipe(&readEnd, &writeEnd, nullptr, 0)) return std::nullopt;
    win::Handle pipe(readEnd);
    win::Handle childEnd(writeEnd);
    SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    const win::Handle process = StartInJob(L'"' + program + L"\" " + arguments, writeEnd, job.get());
    if (!process) return std::nullopt;
    childEnd.reset();

    SilenceWatch watch(job.get(), limits.silence);
    std::optional<LeftHostSweep> sweep(std::in_place, job.get(), process.get());
    ProcessResult result = {ReadUntilClosed(readEnd, watch), std::nullopt};
    sweep.reset();
    if (watch.Finish()) return std::nullopt;
    pipe.reset();

    DWORD exitCode;
    if (WaitForSingleObject(process.get(), limits.exit_wait.count()) != WAIT_OBJECT_0) {
        SetEndsWithJob(job.get(), false);
    } else if (GetExitCodeProcess(process.get(), &exitCode)) {
        result.exit_code = exitCode;
    }
    return result;
}
