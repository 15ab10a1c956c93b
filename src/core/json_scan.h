// Picks values out of a JSON text without parsing it. The first occurrence of a key counts, at whatever depth, so cut
// the object of interest out first. A malformed text never fails: less is found. Views point into the given text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The string whose opening quote starts `text`, up to its true closing quote or the end, with its escapes decoded.
// Empty when `text` starts with anything else. "\u0000" and half a surrogate pair become the replacement character.
std::wstring DecodeJsonString(std::wstring_view text);

// These three are for compact JSON: they allow no white space before the colon, and the first none after it either.
std::wstring JsonFindString(std::wstring_view text, std::wstring_view key);
// A string, or the raw text of any other value up to the next ",", "}" or "]".
std::wstring JsonFindValue(std::wstring_view text, std::wstring_view key);
// 0 when no digits follow the key.
int JsonFindInt(std::wstring_view text, std::wstring_view key);

// The text from the start of the key's value on, with any white space around the colon. Empty without the key.
std::wstring_view JsonFindMember(std::wstring_view text, std::wstring_view key);
// As JsonFindMember finds it; empty when that value is no string.
std::wstring JsonFindSpacedString(std::wstring_view text, std::wstring_view key);
// The same for narrow UTF-8 text, such as the release service's indented answers.
std::string ExtractJsonStringA(std::string_view json, std::string_view key);

// The array or object that starts `text`, through its closing bracket or to the end. Empty when neither starts it.
std::wstring_view CutJsonContainer(std::wstring_view text);
// The first array after the key, cut out. Empty without one.
std::wstring_view JsonFindArray(std::wstring_view text, std::wstring_view key);
// The outermost objects, in order. A last one that is cut off is dropped.
std::vector<std::wstring_view> ScanJsonObjects(std::wstring_view text);
