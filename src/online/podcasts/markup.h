// The little XML and HTML that podcasts need. Feeds are too often malformed for a parser, so these are substring scans:
// case-sensitive, the first match wins, and nesting means nothing. Each takes time in proportion to its text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// What lies between the first `open` and the next `close` after it.
std::optional<std::wstring_view> FindBetween(std::wstring_view text, std::wstring_view open, std::wstring_view close);

// The first opening tag whose name begins with `tag`, up to the ">" that stands outside its attribute values.
std::wstring_view FindXmlTag(std::wstring_view text, std::wstring_view tag);
// The decoded content of the first element whose name begins with `tag`; of a CDATA section, what it holds.
std::wstring FindXmlElementText(std::wstring_view text, std::wstring_view tag);
// The decoded value of the first attribute whose name ends in `name`, in double quotes or else in single ones.
std::wstring FindXmlAttribute(std::wstring_view text, std::wstring_view name);

// Without the tags, and with the named references decoded.
std::wstring StripHtml(std::wstring_view html);
// Also keeps line breaks and paragraphs, as CR LF and with at most one empty line in a row.
std::wstring HtmlToPlainText(std::wstring_view html);
