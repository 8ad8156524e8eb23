// Helpers for the zero-terminated texts that live in fixed buffers. None of them can write
// past the buffer: a text that does not fit is refused whole (assign, append) or cut at the
// capacity (assignTruncated, appendTruncated), and the buffer always stays terminated.
#pragma once

#include <cstddef>

namespace quillo {

template <typename CharT>
constexpr std::size_t textLength(const CharT* text) {
    std::size_t n = 0;
    while (text[n] != CharT(0))
        ++n;
    return n;
}

// A byte of an 8-bit text widened to the 16-bit code unit of the same value (0xAC -> U+00AC).
constexpr wchar_t widenChar(char c) {
    return static_cast<wchar_t>(static_cast<unsigned char>(c));
}

template <typename DstT, typename SrcT>
constexpr DstT convertChar(SrcT c) {
    if constexpr (sizeof(SrcT) == 1 && sizeof(DstT) > 1) {
        return static_cast<DstT>(static_cast<unsigned char>(c));
    } else {
        return static_cast<DstT>(c);
    }
}

// Replaces dst by the first `count` characters of src when they fit; otherwise leaves dst
// unchanged and returns false. 8-bit sources are widened when dst is 16-bit.
template <typename DstT, std::size_t N, typename SrcT>
constexpr bool assignText(DstT (&dst)[N], const SrcT* src, std::size_t count) {
    if (count >= N) return false;
    for (std::size_t i = 0; i < count; ++i)
        dst[i] = convertChar<DstT>(src[i]);
    dst[count] = DstT(0);
    return true;
}

template <typename DstT, std::size_t N, typename SrcT>
constexpr bool assignText(DstT (&dst)[N], const SrcT* src) {
    return assignText(dst, src, textLength(src));
}

// Appends src to dst when the whole of it fits; otherwise leaves dst unchanged and returns false.
template <typename DstT, std::size_t N, typename SrcT>
constexpr bool appendText(DstT (&dst)[N], const SrcT* src) {
    const std::size_t have = textLength(dst);
    const std::size_t add = textLength(src);
    if (have + add >= N) return false;
    for (std::size_t i = 0; i < add; ++i)
        dst[have + i] = convertChar<DstT>(src[i]);
    dst[have + add] = DstT(0);
    return true;
}

// Copies at most `limit` characters of src (and never more than the capacity allows).
template <typename DstT, std::size_t N, typename SrcT>
constexpr void assignTruncated(DstT (&dst)[N], const SrcT* src, std::size_t limit = N - 1) {
    if (limit > N - 1) limit = N - 1;
    std::size_t i = 0;
    for (; i < limit && src[i] != SrcT(0); ++i)
        dst[i] = convertChar<DstT>(src[i]);
    dst[i] = DstT(0);
}

// Appends as much of src as fits and drops the rest.
template <typename DstT, std::size_t N, typename SrcT>
constexpr void appendTruncated(DstT (&dst)[N], const SrcT* src) {
    std::size_t have = textLength(dst);
    for (; *src != SrcT(0) && have + 1 < N; ++src)
        dst[have++] = convertChar<DstT>(*src);
    dst[have] = DstT(0);
}

}  // namespace quillo
