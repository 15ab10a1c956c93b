/*
 * Checks on which threads RunBesideWindow runs work: one shared thread for calls in turn, and
 * another when that thread is still busy. The busy cases are work that waits for a window whose
 * procedure asks for more work, and work that outlasts its time limit.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "playback/video/mpv_calls.h"

namespace {

// Written by the inner work and read by the test once the outer call has returned.
DWORD g_innerThread = 0;

// Stands for the player's window: while the work waits for it, it asks for more work of its own.
LRESULT CALLBACK AskingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_APP) return DefWindowProcW(window, message, wParam, lParam);
    RunBesideWindow([] { g_innerThread = GetCurrentThreadId(); });
    return 1;
}

}  // namespace

TEST(RunBesideWindow, CallsOneAfterAnotherShareAThread) {
    std::vector<DWORD> threads;
    for (int call = 0; call < 20; ++call) RunBesideWindow([&] { threads.push_back(GetCurrentThreadId()); });
    ASSERT_EQ(threads.size(), 20u);
    for (const DWORD thread : threads) EXPECT_EQ(thread, threads[0]);
    // The work must not run on the caller's own thread.
    EXPECT_NE(threads[0], GetCurrentThreadId());
}

TEST(RunBesideWindow, WorkThatWaitsForTheWindowMayAskForMore) {
    WNDCLASSW kind{};
    kind.lpfnWndProc = AskingWindowProc;
    kind.hInstance = GetModuleHandleW(nullptr);
    kind.lpszClassName = L"Asking";
    ASSERT_TRUE(RegisterClassW(&kind));
    // A message-only window is enough to receive WM_APP and is never shown. It belongs to the
    // test's thread.
    HWND window = CreateWindowW(L"Asking", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, kind.hInstance, nullptr);
    ASSERT_TRUE(window);

    DWORD outerThread = 0;
    LRESULT answer = 0;
    RunBesideWindow([&] {
        outerThread = GetCurrentThreadId();
        // Blocks the worker until the test's thread answers, so RunBesideWindow has to let sent
        // messages through while it waits, or both would wait forever.
        answer = SendMessageW(window, WM_APP, 0, 0);
    });
    EXPECT_EQ(answer, 1);
    EXPECT_NE(g_innerThread, 0u);
    EXPECT_NE(g_innerThread, outerThread);
    DestroyWindow(window);
}

TEST(RunBesideWindow, WorkLeftToItselfDoesNotHoldUpTheNext) {
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The work goes on after the call gives up on it, so it holds the handle by value.
    RunBesideWindow([release] { WaitForSingleObject(release, INFINITE); }, 50);
    bool done = false;
    RunBesideWindow([&] { done = true; });
    EXPECT_TRUE(done);
    // Lets the work that was left behind finish.
    SetEvent(release);
}
