// The followed point's stages as text, the desktop's and the page's alike.
#include <cstdio>
#include <cstring>

#include "app/clip_space.h"
#include "scene/scene.h"

namespace {

// Numbers in the displays' decimals, joined by ", " into "(a, b, c)".
void formatTuple(const double* v, int count, char* out, std::size_t size) {
  // used adds up what snprintf would have written, so once the text is cut short it reaches size,
  // and both the loop and the closing ")" stop rather than write past the buffer.
  std::size_t used = static_cast<std::size_t>(std::snprintf(out, size, "("));
  for (int i = 0; i < count && used < size; ++i) {
    char number[kNumberTextSize];
    formatDecimals(v[i], number);
    used += static_cast<std::size_t>(std::snprintf(out + used, size - used, "%s%s", i > 0 ? ", " : "", number));
  }
  if (used < size) std::snprintf(out + used, size - used, ")");
}

// Which inequalities of -wc <= xc, yc, zc <= wc the point fails.
void formatFailures(const PointStages& stages, char* out, std::size_t size) {
  // The entries run in pairs, x then y then z, each axis's lower bound before its upper, and are
  // picked by the same index as stages.fails.
  static const char* const kFailures[kClipSides] = {"xc < -wc", "xc > wc",  "yc < -wc",
                                                    "yc > wc",  "zc < -wc", "zc > wc"};
  std::size_t used = static_cast<std::size_t>(std::snprintf(out, size, "        outside:"));
  for (int side = 0; side < kClipSides && used < size; ++side) {
    if (stages.fails[side])
      used += static_cast<std::size_t>(std::snprintf(out + used, size - used, " %s", kFailures[side]));
  }
}

}  // namespace

int formatClipText(const ViewState& state, const float modelview[16], char (*lines)[kViewTextColumns]) {
  // A followed index out of range, such as -1, falls back to point 0, so kNamedPoints is never
  // indexed past its ends.
  const int followed = state.followed >= 0 && state.followed < kNamedPointCount ? state.followed : 0;
  PointStages stages;
  followPoint(state, modelview, kNamedPoints[followed].at, &stages);
  char a[kViewTextColumns], number[kNumberTextSize];
  int used = 0;
  setLine(lines[used++], "Point: %s", kNamedPoints[followed].name);
  formatTuple(stages.object, 3, a, sizeof a);
  // Dropping the tuple's closing ")" leaves "(a, b, c", which the format below completes as "(a,
  // b, c, 1)".
  a[std::strlen(a) - 1] = '\0';  // the w of 1 written as 1
  setLine(lines[used++], "object  v = %s, 1)", a);
  formatTuple(stages.eye, 3, a, sizeof a);
  a[std::strlen(a) - 1] = '\0';
  setLine(lines[used++], "eye     M v = %s, 1)", a);
  formatTuple(stages.clip, 4, a, sizeof a);
  setLine(lines[used++], "clip    P M v = %s", a);
  // A point with wc <= 0 is reported as behind the eye instead of by the inequalities it fails.
  if (stages.behind) {
    setLine(lines[used++], "        outside: wc <= 0, behind the eye");
  } else if (!stages.inside) {
    formatFailures(stages, lines[used++], kViewTextColumns);
  } else {
    setLine(lines[used++], "        inside: -wc <= xc, yc, zc <= wc");
  }
  const char* clipped = stages.behind ? "clipped, behind the eye" : "clipped";
  // Only a point inside the volume gets NDC and window values; otherwise both lines read clipped,
  // noting behind when it is.
  if (stages.inside) {
    formatTuple(stages.ndc, 3, a, sizeof a);
    setLine(lines[used++], "NDC     clip / wc = %s", a);
    formatTuple(stages.window, 2, a, sizeof a);
    formatDecimals(stages.window[2], number);
    setLine(lines[used++], "window  %s px, depth %s", a, number);
  } else {
    setLine(lines[used++], "NDC     %s", clipped);
    setLine(lines[used++], "window  %s", clipped);
  }
  formatDecimals(state.clipMorph, number);
  setLine(lines[used++], "t = %s: 0 the eye's space, 1 the cube", number);
  if (state.usePerspective == 0) setLine(lines[used++], "Orthographic: w stays 1, the cube is the box scaled");
  // Five lines, then two, then the t line make 8, or 9 with the orthographic note.
  return used;
}
