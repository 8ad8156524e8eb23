// The PNG format's chunks (length, type, data, CRC-32) and a zlib stream of stored blocks
// (each at most 65 535 bytes, with its length and the length's complement) and an Adler-32.
#include "win32/png_writer.h"

#include <array>
#include <fstream>
#include <string>

namespace quillo {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Goes byte by byte through a table built on the first call. The complement on entry and on exit
// cancels out between calls, so 0 starts a new checksum and an earlier result passed as `crc`
// carries it on.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, as PNG wants its numbers: 258 goes out as 0, 0, 1, 2.
void putBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putChunk(Bytes& out, const char (&type)[5], const Bytes& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because the CRC covers the type and the data but not the
    // length.
    const std::size_t start = out.size();
    // Four of the five characters: the string's closing zero stays out of the file.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32(out.data() + start, out.size() - start, 0));
}

Bytes zlibStored(const Bytes& raw) {
    constexpr std::size_t kBlock = 65535;
    Bytes out{0x78, 0x01};
    std::size_t pos = 0;
    // The test comes last so that empty input still yields one final block, which a deflate stream
    // must have. 70,000 bytes make a block of 65,535 with flag 0, then one of 4,465 with flag 1.
    do {
        const std::size_t size = std::min(kBlock, raw.size() - pos);
        const bool last = pos + size == raw.size();
        out.push_back(last ? 1 : 0);
        // Low byte first here, unlike the checksum at the end of the stream.
        out.push_back(static_cast<std::uint8_t>(size & 0xFF));
        out.push_back(static_cast<std::uint8_t>(size >> 8));
        out.push_back(static_cast<std::uint8_t>(~size & 0xFF));
        out.push_back(static_cast<std::uint8_t>((~size >> 8) & 0xFF));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                   raw.begin() + static_cast<std::ptrdiff_t>(pos + size));
        pos += size;
    } while (pos < raw.size());
    // The sums run over the raw bytes, without the block headers. A single byte 5 gives a = 6 and
    // b = 6, stored as 0x00060006.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace

bool writeRgbPng(const std::filesystem::path& file, int width, int height,
                 const std::vector<std::uint32_t>& pixels) {
    // The pixel loop indexes without checks and relies on this exact count.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height)
        return false;
    Bytes raw;
    // Each row is a filter byte and three bytes per pixel: 240 x 320 takes 320 * 721 = 230,720
    // bytes.
    raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * width + x];
            // Red sits in the low byte, so taking the low byte first gives PNG's red, green, blue
            // order.
            raw.push_back(static_cast<std::uint8_t>(pixel & 0xFF));
            raw.push_back(static_cast<std::uint8_t>((pixel >> 8) & 0xFF));
            raw.push_back(static_cast<std::uint8_t>((pixel >> 16) & 0xFF));
        }
    }
    Bytes header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlibStored(raw));
    putChunk(png, "IEND", {});
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open or write leaves the stream in a failed state, so this one test reports either.
    return static_cast<bool>(out.flush());
}

}  // namespace quillo
