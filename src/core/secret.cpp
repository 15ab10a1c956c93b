/*
 * Encrypts a secret with the Windows data protection for the current user, and decrypts it again.
 * The way out is UTF-8, encryption, Base64 and a mark in front; RevealSecret goes the same way
 * back. A failed step gives an empty string.
 */
#include "core/secret.h"

#include "core/text.h"
#include "platform/win/handles.h"

#include <wincrypt.h>

namespace {

constexpr std::wstring_view kProtectedMark = L"dpapi:";

DATA_BLOB AsBlob(std::string& bytes) {
    // Points into `bytes`, which must outlive the blob and keep its size.
    return {static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())};
}

}  // namespace

std::wstring ProtectSecret(const std::wstring& secret) {
    std::string bytes = WideToUtf8(secret);
    DATA_BLOB plain = AsBlob(bytes);
    DATA_BLOB sealed{};
    if (bytes.empty() ||
        !CryptProtectData(&plain, L"", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &sealed)) {
        return {};
    }
    const win::LocalMemory<BYTE> owner(sealed.pbData);

    // Base64 makes 4 characters of 3 bytes, so this is ample: 100 bytes need 136 and get 208.
    DWORD length = sealed.cbData * 2 + 8;
    std::wstring text(length, L'\0');
    if (!CryptBinaryToStringW(sealed.pbData, sealed.cbData, CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF, text.data(),
                              &length)) {
        return {};
    }
    return std::wstring(kProtectedMark) + text.substr(0, length);
}

std::wstring RevealSecret(const std::wstring& stored) {
    // A text without the mark was never encrypted and is returned unchanged.
    if (!stored.starts_with(kProtectedMark)) return stored;

    // Decoding only shortens, so the stored length is enough room.
    std::string bytes(stored.size(), '\0');
    DATA_BLOB sealed = AsBlob(bytes);
    DATA_BLOB plain{};
    if (!CryptStringToBinaryW(stored.c_str() + kProtectedMark.size(), 0, CRYPT_STRING_BASE64, sealed.pbData,
                              &sealed.cbData, nullptr, nullptr) ||
        !CryptUnprotectData(&sealed, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &plain)) {
        return {};
    }
    const win::LocalMemory<BYTE> owner(plain.pbData);
    return Utf8ToWide({reinterpret_cast<const char*>(plain.pbData), plain.cbData});
}
