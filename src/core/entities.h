// The character references of XML and HTML. What was escaped twice ends up plain.
#pragma once

#include <string>
#include <string_view>

void DecodeEntity(std::wstring& text, std::wstring_view entity, wchar_t character);
// The five named references of XML.
void DecodeDelimiters(std::wstring& text);
// Those, "&nbsp;" and the numeric ones up to 65535.
std::wstring DecodeXmlEntities(std::wstring_view text);
