// Refuses thread starts as a system does that has no room for another thread: std::thread then throws
// std::system_error. The test program is linked so that every start passes through here.
#pragma once

#include <pthread.h>

// Thread starts on the thread that holds one of these are refused.
class ThreadStartsRefused {
public:
    ThreadStartsRefused();
    ThreadStartsRefused(const ThreadStartsRefused&) = delete;
    ThreadStartsRefused& operator=(const ThreadStartsRefused&) = delete;
    ~ThreadStartsRefused();
};
