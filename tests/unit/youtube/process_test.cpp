/*
 * Runs real cmd.exe scripts through RunHiddenProcess and checks the text, the exit code and the
 * moment at which the call comes back. RunScript wraps a script in the quotes that cmd's /c takes.
 * Tests that must watch a process while it runs start it on a second thread with std::async and
 * collect the result at the end.
 */
#include "youtube/process.h"

#include <gtest/gtest.h>

#include <future>

#include "platform/win/handles.h"
#include "youtube/thread_starts.h"

namespace {

using namespace std::chrono_literals;

std::optional<ProcessResult> RunScript(const std::wstring& script, const ProcessLimits& limits = {}) {
    return RunHiddenProcess(L"cmd.exe", L"/c \"" + script + L"\"", limits);
}

TEST(HiddenProcess, GivesBothOutputsAndTheExitCode) {
    const auto result = RunScript(L"echo out&>&2 echo error&exit 3");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->output, "out\r\nerror\r\n");
    EXPECT_EQ(result->exit_code, 3u);
    EXPECT_FALSE(RunHiddenProcess(L"C:\\no such program.exe", L""));
}

TEST(HiddenProcess, RunsAsBeforeItsHelpersWhenNoThreadCanStart) {
    const ThreadStartsRefused refused;
    EXPECT_THROW(std::thread([] {}), std::system_error) << "thread starts are not refused";
    for (const ProcessLimits& limits : {ProcessLimits{}, ProcessLimits{.silence = 5s}}) {
        // The carets hand > and & to the inner cmd. The outer one prints "out" and exits with 3
        // about a second before "late" arrives, so reading has to outlast the first process.
        const auto result =
            RunScript(L"start /b cmd /c ping -n 2 127.0.0.1 ^>nul ^& echo late&echo out&exit 3", limits);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->output, "out\r\nlate\r\n");
        EXPECT_EQ(result->exit_code, 3u);
    }
}

TEST(HiddenProcess, IsEndedWithItsChildrenWhenSilentButNotWhileItTalks) {
    // Each step takes about a second, so six outlast the 5s limit in total though no single pause
    // reaches it.
    const std::wstring step = L"echo x&ping -n 2 127.0.0.1 >nul&";
    std::wstring talk;
    for (int i = 0; i < 6; ++i) talk += step;
    auto talking = std::async(std::launch::async, RunScript, talk + L"exit 0", ProcessLimits{.silence = 5s});
    EXPECT_FALSE(RunScript(L"echo x&ping -n 100000 127.0.0.1 >nul", {.silence = 1s}));
    EXPECT_TRUE(talking.get());
}

TEST(HiddenProcess, WaitsForAChildThatOutlivesIt) {
    const auto result = RunScript(L"start /b cmd /c ping -n 3 127.0.0.1 ^>nul ^& echo late&exit 0");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->output, "late\r\n");
}

TEST(HiddenProcess, InheritsNoOtherHandle) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inheritable, 0));
    const win::Handle pipe(readEnd);
    auto running = std::async(std::launch::async, RunScript, L"echo x>started&ping -n 4 127.0.0.1", ProcessLimits{});
    // Deleting succeeds only once the script has made the file, which proves the child is running;
    // the wait ends the loop if the script finishes first.
    while (!DeleteFileW(L"started") && running.wait_for(10ms) == std::future_status::timeout) {
    }
    // With this end closed, only an inherited copy could keep the pipe open, and peeking fails
    // once no writer is left.
    CloseHandle(writeEnd);
    EXPECT_FALSE(PeekNamedPipe(readEnd, nullptr, 0, nullptr, nullptr, nullptr)) << "the child keeps the pipe open";
    EXPECT_TRUE(running.get());
}

}  // namespace
