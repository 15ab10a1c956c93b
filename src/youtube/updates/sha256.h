#pragma once

#include <windows.h>

#include <bcrypt.h>

#include <string_view>

#include "platform/win/handles.h"

// The SHA-256 of bytes that arrive in pieces, by the system's CNG.
class Sha256 {
public:
    Sha256();

    void Add(std::string_view bytes);
    // Ends the hash. False also when any step of it has failed.
    bool Matches(std::string_view hexDigits);

private:
    static void CloseAlgorithm(BCRYPT_ALG_HANDLE algorithm) { BCryptCloseAlgorithmProvider(algorithm, 0); }

    win::Owned<BCRYPT_ALG_HANDLE, CloseAlgorithm> algorithm_;
    win::Owned<BCRYPT_HASH_HANDLE, BCryptDestroyHash> hash_;  // null after a failure
};
