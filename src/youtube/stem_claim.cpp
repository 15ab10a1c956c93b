/*
 * Keeps one process-wide set of claimed stems, where constructing a StemClaim waits for its stem
 * to be free and destroying it wakes the waiters.
 */
#include "youtube/stem_claim.h"

#include <condition_variable>
#include <mutex>
#include <set>

namespace {

struct Claims {
    std::mutex lock;
    std::condition_variable released;
    std::set<std::wstring> stems;
};

// Never destroyed: detached threads may still use it while the process ends.
Claims& g_claims = *new Claims;

}  // namespace

StemClaim::StemClaim(std::wstring stem) : stem_(std::move(stem)) {
    std::unique_lock hold(g_claims.lock);
    g_claims.released.wait(hold, [this] { return !g_claims.stems.contains(stem_); });
    g_claims.stems.insert(stem_);
}

StemClaim::~StemClaim() {
    const std::lock_guard hold(g_claims.lock);
    g_claims.stems.erase(stem_);
    // Waiters may want different stems, so waking just one could pick a thread whose stem is still
    // taken.
    g_claims.released.notify_all();
}

bool StemClaim::IsHeld(const std::wstring& stem) {
    const std::lock_guard hold(g_claims.lock);
    return g_claims.stems.contains(stem);
}
