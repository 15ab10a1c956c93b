// Text rules for URLs. Percent-encoding works on a text's UTF-8 bytes.
#pragma once

#include <string>
#include <string_view>

// For a query parameter: only ASCII letters, digits and "-._~" stay, and a blank becomes "%20".
std::wstring PercentEncodeQuery(std::wstring_view text);
// The same, but a blank becomes "+" as in a form.
std::wstring UrlEncodeQuery(std::wstring_view text);
// For a path and query that may be encoded already: only blanks, control characters and non-ASCII bytes change.
std::wstring EncodeRequestTarget(std::wstring_view target);

// Without the "user:password@" that may stand before the host, also where the scheme was left out.
std::wstring RemoveUrlLogin(std::wstring_view url);
