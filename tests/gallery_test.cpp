// The gallery's pictures made again by the built viewer, held to the
// committed ones, and what Debian 13's Mesa is known to draw differently.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace {

// The gallery was made with Debian 12's Mesa (22), which draws every picture
// again pixel for pixel. Debian 13's Mesa (25) differs in two ways, measured
// picture by picture. Mesa 22 counts the line stipple of a line that reaches
// far beyond the window from where its clipper cuts the line at the guard band
// (twice the view's size); Mesa 25 counts it from elsewhere, so wherever the
// centre line reaches that far the dashes, of the same length and spacing, lie
// shifted along the line's path (150 to 238 pixels, each white in one picture
// and not in the other). And it rounds colour 0.14 (the blue of the backing
// of the matrices and of the code) to 36 of 255 where Mesa 22 gives 35. Anything else is a real
// change: the smallest measured, an arrow head 0.005 narrower, changes 14
// pixels that are red, green or blue.
struct GalleryAllowance {
  const char* name;
  float x0, y0, x1, y1;  // the centre line's path across the window, pixels: a pixel within 1 of it may differ if white
                         // (or an exercise's faint target, 64 64 96, or its reached scene, 32 144 64) in one picture
  int levels;            // by how much any colour channel may differ elsewhere
  int strays;            // pixels that may differ beyond that: one pixel of a long road edge a row lower (2 pixels)
};
const GalleryAllowance kMesa25Allowances[] = {
    {"orbit", 0, 200.2f, 499, 298.8f, 0, 2},      {"pan", 0, 300, 499, 300, 0, 0},
    {"matrices", 0, 200.2f, 499, 298.8f, 1, 0},   {"eye-view", 0, 200.2f, 499, 298.8f, 0, 2},
    {"drag", 0, 274.1f, 499, 224.9f, 0, 0},       {"turn-eye", 0, 250, 499, 250, 1, 0},
    {"turn-own", 0, 351.4f, 499, 147.6f, 1, 2},   {"practice", 0, 250, 499, 250, 1, 0},
    {"practice-reached", 0, 250, 499, 250, 1, 0}, {"code", 0, 236.4f, 499, 261.4f, 1, 0},
    {"ndc", 0, 200.2f, 499, 298.8f, 1, 0},        {"ndc-half-way", 0, 200.2f, 499, 298.8f, 1, 0},
    {"ndc-beside", 0, 238.2f, 499, 261.5f, 1, 2}, {"code-glm", 0, 236.4f, 499, 261.4f, 1, 2},
};

// The major version of the Mesa drivers installed, 0 if it cannot be told.
int mesaMajorVersion() { return majorVersion("dpkg-query -W -f='${Version}' libgl1-mesa-dri 2>/dev/null", "%d"); }

// The pixels that differ beyond an allowance.
int differencesBeyond(const Picture& expected, const Picture& observed, const GalleryAllowance& allowed) {
  const float dx = allowed.x1 - allowed.x0, dy = allowed.y1 - allowed.y0;
  const float length = std::hypot(dx, dy);
  const auto white = [](const std::uint8_t* p) {
    return (p[0] == 255 && p[1] == 255 && p[2] == 255) || (p[0] == 64 && p[1] == 64 && p[2] == 96) ||
           (p[0] == 32 && p[1] == 144 && p[2] == 64);
  };
  return differencesBut(expected, observed, [&](int x, int y, const std::uint8_t* e, const std::uint8_t* o) {
    const bool close = std::abs(e[0] - o[0]) <= allowed.levels && std::abs(e[1] - o[1]) <= allowed.levels &&
                       std::abs(e[2] - o[2]) <= allowed.levels;
    const bool onCentreLine =
        length > 0 &&
        std::abs(dy * (static_cast<float>(x) - allowed.x0) - dx * (static_cast<float>(y) - allowed.y0)) / length <=
            1.0f;
    return close || (onCentreLine && (white(e) || white(o)));
  });
}

}  // namespace

// Every picture of the gallery, made again from its row's input on a viewer of
// its own, is the committed one: pixel for pixel with the Mesa that made them.
TEST(Gallery, EveryPictureIsTheCommittedOne) {
  std::string problem;
  const std::vector<Shot> shots = readGallery(VELMORA_GALLERY, &problem);
  ASSERT_FALSE(shots.empty()) << problem;
  const std::string docs = std::string(VELMORA_GALLERY).substr(0, std::string(VELMORA_GALLERY).rfind('/'));
  const int mesa = mesaMajorVersion();
  for (const Shot& shot : shots) {
    RunningViewer viewer;
    ASSERT_TRUE(startViewer(VELMORA_BINARY, {}, &viewer)) << shot.name << ": " << viewer.problem;
    const Picture observed = takeShot(viewer, shot, &problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(viewerOutput(viewer), "") << shot.name << ": the viewer printed something";
    stopViewer(viewer);
    const std::string committed = docs + "/" + shot.name + ".png";
    const Picture expected = readPng(committed);
    ASSERT_GT(expected.width, 0) << "cannot read " << committed;
    const std::string hint =
        "\n  against " + committed + "; if the change is meant, bash scripts/pictures.sh remakes the gallery";
    const GalleryAllowance* allowed = nullptr;
    for (const GalleryAllowance& a : kMesa25Allowances)
      if (mesa >= 25 && shot.name == a.name) allowed = &a;
    if (allowed == nullptr) {
      expectPicture(expected, observed, 0, "gallery-" + shot.name, hint);
    } else {
      const int beyond = differencesBeyond(expected, observed, *allowed);
      EXPECT_LE(beyond, allowed->strays) << shot.name << ": Mesa " << mesa << " draws " << beyond
                                         << " pixels beyond what it is known to draw differently" << hint;
      if (beyond > allowed->strays) expectPicture(expected, observed, 0, "gallery-" + shot.name);
    }
  }
}
