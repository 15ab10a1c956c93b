// Runs a console program out of sight and collects what it prints. Any thread may call it, several at once.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

struct ProcessLimits {
    // A program that prints nothing for so long is ended, with its children. None waits for ever. When the system
    // cannot start the thread that watches, the run goes on unwatched rather than fail.
    std::optional<std::chrono::milliseconds> silence = {};
    // How long its exit is awaited once it has closed its output. After that it is left to end by itself.
    std::chrono::milliseconds exit_wait = std::chrono::seconds(30);
};

// For a question that should be answered promptly, unlike a download.
constexpr std::chrono::minutes kLongestSilence{2};

struct ProcessResult {
    std::string output;                      // both output streams, as they came
    std::optional<std::uint32_t> exit_code;  // none when it was still running after `exit_wait`
};

// Blocks until the program and its children have closed their output. They inherit nothing but their own pipe, and end
// when we do. `arguments` are quoted already. None when it could not be started or was ended for its silence.
std::optional<ProcessResult> RunHiddenProcess(const std::wstring& program, const std::wstring& arguments,
                                              const ProcessLimits& limits = {});
