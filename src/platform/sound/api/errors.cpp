/*
 * Keeps one last error per thread; a check that succeeds resets it to BASS_OK.
 */
#include "platform/sound/api/errors.h"

namespace {

thread_local int g_lastError = BASS_OK;

}  // namespace

bool sound::Check(bool succeeded, int error) {
    g_lastError = succeeded ? BASS_OK : error;
    return succeeded;
}

int BASS_ErrorGetCode() { return g_lastError; }
