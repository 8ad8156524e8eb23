// Compares a rectangle of one screenshot with a rectangle of the same size in another, for the
// Windows window check: prints the share of pixels that differ and the most differing row and
// column, and fails when a row or a column differs over half its length or when the share
// reaches the limit (the glyphs of another default face may differ, the layout may not).
// Usage: compare_screens A.png AX AY B.png BX BY WIDTH HEIGHT LIMIT_PERCENT
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/device/png_file.h"

namespace {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

bool load(const char* file, Image& image) {
    return platform::readPng(file, image.width, image.height, image.pixels);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 10) {
        std::fprintf(stderr,
                     "usage: compare_screens A.png AX AY B.png BX BY WIDTH HEIGHT LIMIT_PERCENT\n");
        return 2;
    }
    Image a, b;
    if (!load(argv[1], a) || !load(argv[4], b)) {
        std::fprintf(stderr, "compare_screens: cannot read the screenshots\n");
        return 2;
    }
    const int ax = std::atoi(argv[2]), ay = std::atoi(argv[3]);
    const int bx = std::atoi(argv[5]), by = std::atoi(argv[6]);
    const int width = std::atoi(argv[7]), height = std::atoi(argv[8]);
    const double limit = std::atof(argv[9]);
    if (width <= 0 || height <= 0 || ax < 0 || ay < 0 || bx < 0 || by < 0 || ax + width > a.width ||
        ay + height > a.height || bx + width > b.width || by + height > b.height) {
        std::fprintf(stderr, "compare_screens: the rectangle does not lie in both screenshots\n");
        return 2;
    }
    std::vector<int> rows(static_cast<std::size_t>(height)),
        columns(static_cast<std::size_t>(width));
    long differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((a.at(ax + x, ay + y) & 0xFFFFFF) == (b.at(bx + x, by + y) & 0xFFFFFF)) continue;
            ++differing;
            ++rows[static_cast<std::size_t>(y)];
            ++columns[static_cast<std::size_t>(x)];
        }
    }
    int worstRow = 0, worstColumn = 0;
    for (int y = 0; y < height; ++y)
        if (rows[static_cast<std::size_t>(y)] > rows[static_cast<std::size_t>(worstRow)])
            worstRow = y;
    for (int x = 0; x < width; ++x)
        if (columns[static_cast<std::size_t>(x)] > columns[static_cast<std::size_t>(worstColumn)])
            worstColumn = x;
    const double share = 100.0 * static_cast<double>(differing) / (width * height);
    std::printf("%.2f %% of the pixels differ; most in row %d (%d of %d), column %d (%d of %d)\n",
                share, worstRow, rows[static_cast<std::size_t>(worstRow)], width, worstColumn,
                columns[static_cast<std::size_t>(worstColumn)], height);
    const bool rowsHold = 2 * rows[static_cast<std::size_t>(worstRow)] <= width;
    const bool columnsHold = 2 * columns[static_cast<std::size_t>(worstColumn)] <= height;
    return rowsHold && columnsHold && share < limit ? 0 : 1;
}
