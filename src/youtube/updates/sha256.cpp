#include "youtube/updates/sha256.h"

#include <array>

#include "core/text.h"

Sha256::Sha256() {
    BCRYPT_ALG_HANDLE algorithm;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) return;
    algorithm_.reset(algorithm);
    BCRYPT_HASH_HANDLE hash;
    if (BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0))) hash_.reset(hash);
}

void Sha256::Add(std::string_view bytes) {
    auto* data = reinterpret_cast<UCHAR*>(const_cast<char*>(bytes.data()));
    if (hash_ && !BCRYPT_SUCCESS(BCryptHashData(hash_.get(), data, bytes.size(), 0))) hash_.reset();
}

bool Sha256::Matches(std::string_view hexDigits) {
    const auto hash = std::move(hash_);
    std::array<UCHAR, 32> digest;
    if (!hash || !BCRYPT_SUCCESS(BCryptFinishHash(hash.get(), digest.data(), digest.size(), 0))) return false;
    std::string found;
    for (const UCHAR byte : digest) found += FormatText("%02x", byte);
    return EqualsNoCase(found, hexDigits);
}
