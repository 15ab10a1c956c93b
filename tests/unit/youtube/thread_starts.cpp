#include "youtube/thread_starts.h"

#include <cerrno>

namespace {

thread_local int t_refusals = 0;

}  // namespace

// The linker sends every call of pthread_create here, and the real one to __real_pthread_create.
extern "C" {
int __real_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*), void* argument);

int __wrap_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*), void* argument) {
    return t_refusals > 0 ? EAGAIN : __real_pthread_create(thread, attributes, start, argument);
}
}

ThreadStartsRefused::ThreadStartsRefused() { ++t_refusals; }

ThreadStartsRefused::~ThreadStartsRefused() { --t_refusals; }
