/*
 * Pins the JSON lookups and the URL encoders to exact outputs for literal inputs. Each lookup
 * takes raw JSON text and a key and searches the text directly, so the cases centre on escapes,
 * brackets inside strings, white space and input that stops early. A missing or null string comes
 * back empty, not as an error.
 */
#include "core/json_scan.h"

#include <gtest/gtest.h>

#include "core/url.h"

namespace {

TEST(JsonScan, StringsAreDecodedAndEndAtTheirTrueQuote) {
    // Raw literals hand the backslashes over untouched. In the second case the doubled backslash
    // is one character, so the quote after it ends the value. Half a surrogate pair and a zero
    // character each become U+FFFD, and unknown escapes stay as written.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {LR"({"k":"say \"hi\" \/ a\nb"})", L"say \"hi\" / a\nb"},
        {LR"({"k":"C:\\","next":"x"})", L"C:\\"},
        {LR"({"k":"\\u0041"})", L"\\u0041"},
        {LR"({"k":"caf\u00E9 \ud83c\udfb5"})", L"café 🎵"},
        {LR"({"k":"\ud83c!\udfb5\u0000"})", L"\uFFFD!\uFFFD\uFFFD"},
        {LR"({"k":"\u12 \q"})", L"\\u12 \\q"},
        {LR"({"k":"cut\)", L"cut\\"},
        {LR"({"k":"","next":"x"})", L""},
        {LR"({"k":null,"next":"x"})", L""},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(JsonFindString(text, L"k"), value) << text;
        EXPECT_EQ(JsonFindSpacedString(text, L"k"), value) << text;
    }
}

TEST(JsonScan, OnlyTheSpacedFormAllowsWhiteSpace) {
    // The first "id" is a value, since no colon follows it, and must not be taken for the key.
    const wchar_t* text = L"{\"kind\": \"id\", \"id\" :\n \"a\"}";
    EXPECT_EQ(JsonFindString(text, L"id"), L"");
    EXPECT_EQ(JsonFindSpacedString(text, L"id"), L"a");
    EXPECT_EQ(ExtractJsonStringA("{\n  \"tag_name\": \"2024.\\u00e9\"", "tag_name"), "2024.é");
}

TEST(JsonScan, NumbersAndRawValues) {
    const wchar_t* text = LR"({"a": 128,"b":"64","c":-5,"d":99999999999})";
    EXPECT_EQ(JsonFindInt(text, L"a"), 128);
    // A quoted number is no integer here, yet JsonFindValue below returns its text without the
    // quotes.
    EXPECT_EQ(JsonFindInt(text, L"b"), 0);
    EXPECT_EQ(JsonFindInt(text, L"c"), -5);
    EXPECT_EQ(JsonFindValue(text, L"b"), L"64");
    EXPECT_EQ(JsonFindValue(text, L"d"), L"99999999999");
}

TEST(JsonScan, BracketsInStringsDoNotCountAndACutObjectIsDropped) {
    // Nested objects stay inside their parent. The third object never closes, so neither it nor
    // its inner pair of braces is listed.
    const std::vector<std::wstring_view> objects = {LR"({"a":"}\"\\","b":{}})", L"{}"};
    EXPECT_EQ(ScanJsonObjects(LR"([{"a":"}\"\\","b":{}}, {}, {"c":{})"), objects);
    EXPECT_EQ(JsonFindArray(LR"({"x":[0],"k" : ["]",[1]],"y":[2]})", L"k"), LR"(["]",[1]])");
}

TEST(Url, TextIsSentAsItsUtf8Bytes) {
    EXPECT_EQ(UrlEncodeQuery(L"Rock & Roll é+🎵~%20"), L"Rock+%26+Roll+%C3%A9%2B%F0%9F%8E%B5~%2520");
    EXPECT_EQ(PercentEncodeQuery(L"a b"), L"a%20b");
    // Existing escapes and separators stay, but a line break is escaped and so cannot end the
    // request line.
    EXPECT_EQ(EncodeRequestTarget(L"/é a%20b?x=1&y\r\n"), L"/%C3%A9%20a%20b?x=1&y%0D%0A");
}

}  // namespace
