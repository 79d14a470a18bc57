// velmora-picture: the pictures' comparison, for whoever holds pictures as
// PNG files (the browsers' test): how many pixels differ, and where.
//   velmora-picture [--region X,Y,W,H] EXPECTED.png OBSERVED.png [DIFFERENCE.png]
// Prints the number of differing pixels (every pixel of both when the sizes
// differ) and, if any differ, writes DIFFERENCE.png: each differing pixel in
// magenta over the expected picture at a quarter of its brightness. With
// --region, only that part of both, W x H pixels from (X, Y), counted from
// the top left, is compared. Exit status 0, or 2 when a picture cannot be
// read, the region lies outside it or the difference cannot be written.
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>

#include "tools/picture.h"

namespace {

// The region of `picture` (x, y, width, height); empty where it does not lie within it.
Picture cropped(const Picture& picture, const int region[4]) {
  const auto [x, y, width, height] = std::make_tuple(region[0], region[1], region[2], region[3]);
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > picture.width || y + height > picture.height)
    return {};
  Picture out;
  out.width = width;
  out.height = height;
  for (int row = y; row < y + height; ++row) {
    const auto begin = picture.rgb.begin() + 3 * (static_cast<std::ptrdiff_t>(row) * picture.width + x);
    out.rgb.insert(out.rgb.end(), begin, begin + 3 * width);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int region[4] = {0, 0, 0, 0};
  const bool inRegion = argc > 2 && std::strcmp(argv[1], "--region") == 0;
  if (inRegion) {
    if (std::sscanf(argv[2], "%d,%d,%d,%d", &region[0], &region[1], &region[2], &region[3]) != 4) argc = 0;
    argv += 2;
    argc -= 2;
  }
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: velmora-picture [--region X,Y,W,H] EXPECTED.png OBSERVED.png [DIFFERENCE.png]\n");
    return 2;
  }
  Picture expected = readPng(argv[1]);
  Picture observed = readPng(argv[2]);
  for (int i = 1; i <= 2; ++i) {
    if ((i == 1 ? expected : observed).width == 0) {
      std::fprintf(stderr, "velmora-picture: cannot read %s\n", argv[i]);
      return 2;
    }
  }
  if (inRegion) {
    expected = cropped(expected, region);
    observed = cropped(observed, region);
    if (expected.width == 0 || observed.width == 0) {
      std::fprintf(stderr, "velmora-picture: the region is not within both pictures\n");
      return 2;
    }
  }
  const int differ = countDifferences(expected, observed);
  std::printf("%d\n", differ);
  if (differ > 0 && argc == 4 && !writePng(differencePicture(expected, observed), argv[3])) {
    std::fprintf(stderr, "velmora-picture: cannot write %s\n", argv[3]);
    return 2;
  }
  return 0;
}
