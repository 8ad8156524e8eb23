// The clipboard's text round trip and the answers for resources that are not there.
#include "tests/conformance/conformance.h"

#include <cstring>
#include <string>

namespace conformance {
namespace {

using Clipboard = HostTest;

TEST_F(Clipboard, TextSetIsTheTextGotUntilEmptied) {
    HWND window = makeWindow(WS_POPUP);
    const std::wstring text = L"12.5 \u20AC";
    ASSERT_TRUE(OpenClipboard(window));
    EXPECT_TRUE(EmptyClipboard());
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HLOCAL block = LocalAlloc(LMEM_FIXED, bytes);
    std::memcpy(block, text.c_str(), bytes);
    EXPECT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    ASSERT_TRUE(OpenClipboard(window));
    const auto* got = static_cast<const wchar_t*>(GetClipboardData(CF_UNICODETEXT));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::wstring(got), text);
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

using Resources = HostTest;

TEST_F(Resources, WhatIsNotThereIsNothing) {
    wchar_t text[16] = L"unchanged";
    EXPECT_EQ(LoadStringW(nullptr, 54321, text, 16), 0);
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(54321), RT_DIALOG), nullptr);
}

}  // namespace
}  // namespace conformance
