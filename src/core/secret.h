// Secrets as the settings file holds them: protected for the current user, as one line of text.
#pragma once

#include <string>

// Empty for an empty secret, and when Windows cannot protect it: it is never stored in the clear.
std::wstring ProtectSecret(const std::wstring& secret);
// A text that is not in the protected form was typed by hand, and is the secret itself. Another user's gives nothing.
std::wstring RevealSecret(const std::wstring& stored);
