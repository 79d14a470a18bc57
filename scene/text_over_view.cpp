// The desktop's drawing of the displays' text in bitmap characters on dark
// backings over the view's left corners, or in the column beside the view
// where the window leaves one (app/projection.h's layOutView), and where each
// box and each number of the code went, for input to find. The page shows the same lines as its
// own text (web/page_seam.cpp) and builds none of this.
#include <algorithm>
#include <cstring>

#include "app/frame_layout.h"
#include "app/gl.h"
#include "scene/scene.h"

namespace {

// The font and the layout of the text, pixels.
void* const kFont = GLUT_BITMAP_8_BY_13;
constexpr int kCharWidth = 8;
constexpr int kLineHeight = 15;
constexpr int kAscent = 11;  // from a line's top to its baseline
constexpr int kMargin = 6;   // between the backing's edge and the text
constexpr float kBackingColour[3] = {0.08f, 0.08f, 0.14f};
constexpr float kTitleColour[3] = {1.0f, 0.85f, 0.4f};
constexpr float kTextColour[3] = {0.9f, 0.9f, 0.9f};
static_assert(kTextColumnWidth == 2 * kMargin + kCharWidth * kViewTextWidth, "the column holds the widest line");

// Characters from `line`'s column `column` on, `length` of them (all if -1),
// at the baseline of line `index` of a box whose top-left corner is (left, top), y up.
void drawRun(const char* line, int column, int length, int index, int left, int top, const float* colour) {
  glColor3fv(colour);  // the raster position takes the colour current now
  glRasterPos2i(left + kMargin + column * kCharWidth, top - kMargin - kAscent - index * kLineHeight);
  for (const char* c = line + column; *c != '\0' && length-- != 0; ++c) glutBitmapCharacter(kFont, *c);
}

// A box of `count` lines, as wide as the widest, with its top-left corner at
// the window's (left, top), y up; its place, y down, in *box.
void drawBox(const char (*lines)[kViewTextColumns], const TextKind* kinds, int count, int left, int top,
             int windowHeight, PixelBox* box) {
  std::size_t longest = 0;
  for (int i = 0; i < count; ++i) longest = std::max(longest, std::strlen(lines[i]));
  const int width = 2 * kMargin + kCharWidth * static_cast<int>(longest), height = 2 * kMargin + kLineHeight * count;
  glColor3fv(kBackingColour);
  glRecti(left, top - height, left + width, top);
  for (int i = 0; i < count; ++i)
    drawRun(lines[i], 0, -1, i, left, top, kinds != nullptr && kinds[i] == kTitleLine ? kTitleColour : kTextColour);
  *box = {left, windowHeight - top, width, height};
}

}  // namespace

void drawTextOverView(const ShownText& shown) {
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  // The view's viewport from the window's left edge; where it leaves the
  // window's right, the text goes there.
  const int width = static_cast<int>(view.wholeWidth), height = viewport[3];
  const int left = viewport[2] < width ? viewport[2] : 0;
  if (width <= 0 || height <= 0 || (shown.count == 0 && shown.code.count == 0)) {
    return;
  }
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_TRANSFORM_BIT | GL_POLYGON_BIT | GL_VIEWPORT_BIT);
  glViewport(0, 0, width, height);
  pushBothMatrices();
  glMatrixMode(GL_PROJECTION);
  glOrtho(0.0, width, 0.0, height, -1.0, 1.0);  // window pixels, y up
  glMatrixMode(GL_MODELVIEW);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LINE_STIPPLE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

  if (shown.count > 0) drawBox(shown.lines, shown.kinds, shown.count, left, height, height, &frameLayout.text);
  const CodeText& code = shown.code;
  if (code.count > 0) {
    const int top = 2 * kMargin + kLineHeight * code.count;  // over the bottom-left corner
    drawBox(code.lines, nullptr, code.count, left, top, height, &frameLayout.code);
    for (int number = 0; number < kCodeNumbers; ++number) {
      const CodePlace& place = code.places[number];
      if (place.line < 0) continue;
      frameLayout.codeNumbers[number] = {left + kMargin + place.column * kCharWidth,
                                         height - top + kMargin + place.line * kLineHeight, place.length * kCharWidth,
                                         kLineHeight};
      if (number == code.pointed)
        drawRun(code.lines[place.line], place.column, place.length, place.line, left, top, kTitleColour);
    }
  }

  popBothMatrices();
  glPopAttrib();
}
