// The displays' text, the desktop's and the page's alike: the exercise's
// lines and the matrices' (the projection, the scene offset, the modelview
// matrix and the last move's product), each line with its kind, and the
// code's lines (scene/code_text.cpp) beside them.
#include <algorithm>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "scene/scene.h"

namespace {

constexpr int kDecimals = 3;
constexpr int kMinFieldWidth = 7;                 // " -0.500": a sign, a digit, the point, the decimals and a space
constexpr int kNumberSize = kNumberTextSize;      // room for any float printed with its decimals
constexpr int kFactorSize = 3 * kNumberSize + 8;  // T(x, y, z): three numbers and what is around them

// Lines of the text.
enum Line {
  kProjection,
  kProjection1,
  kProjection2,
  kProjection3,
  kOffsetTitle,
  kOffset,
  kModelviewTitle,
  kRow0,
  kMoveTitle = kRow0 + 4,
  kProduct,  // and the line after it, where a long product goes on
};
constexpr int kProductWidth = 60;  // columns a product line fills before it goes on to the next (at most 492 pixels)

void formatNumber(double v, char (&out)[kNumberSize]) { formatDecimals(v, out); }

// Numbers right-aligned in fields of one width, appended to a line.
void appendFields(char* line, const char numbers[][kNumberSize], int count, int width) {
  for (int i = 0; i < count; ++i) {
    const std::size_t used = std::strlen(line);
    std::snprintf(line + used, kViewTextColumns - used, "%*s", width, numbers[i]);
  }
}

// Degrees as written shortest: the fewest decimals that give the float back,
// never with an exponent (10, not 1e+01).
void formatDegrees(float degrees, char* out) {
  for (int decimals = 0; decimals <= 9; ++decimals) {
    std::snprintf(out, kNumberSize, "%.*f", decimals, static_cast<double>(degrees) + 0.0);  // never -0
    if (std::strtof(out, nullptr) == degrees) return;
  }
  std::snprintf(out, kNumberSize, "%.9g", static_cast<double>(degrees));
}

// One factor of a product: T(x, y, z) with the display's decimals, or Rx(a), Ry(a), Rz(a).
void formatFactor(const MoveFactor& factor, char (&out)[kFactorSize]) {
  char a[kNumberSize], b[kNumberSize], c[kNumberSize];
  if (factor.axis == 'T') {
    formatNumber(factor.by.x, a);
    formatNumber(factor.by.y, b);
    formatNumber(factor.by.z, c);
    std::snprintf(out, sizeof out, "T(%s, %s, %s)", a, b, c);
  } else {
    formatDegrees(factor.degrees, a);
    std::snprintf(out, sizeof out, "R%c(%s)", factor.axis, a);
  }
}

// A number of a projection's call: the display's decimals without the zeros
// that end them ("55", "0.1", "1.333").
void formatArgument(double v, const char* after, char (&out)[kFactorSize]) {
  char number[kNumberSize];
  formatDecimals(v, number);
  std::size_t end = std::strlen(number);
  while (number[end - 1] == '0') --end;
  if (number[end - 1] == '.') --end;
  std::snprintf(out, sizeof out, "%.*s%s", static_cast<int>(end), number, after);
}

// The projection a move made, P = perspective(fovy, aspect, zNear, zFar) or
// P = ortho(left, right, bottom, top, nearVal, farVal), as words.
int projectionWords(const LastMove& move, char (*words)[kFactorSize]) {
  const ProjectionNumbers& n = move.projection;
  const bool perspective = move.usePerspective != 0;
  const double perspectiveArguments[] = {n.fovy, move.aspect, n.zNear, n.zFar};
  const double orthoArguments[] = {n.left, n.right, n.bottom, n.top, n.nearVal, n.farVal};
  const double* arguments = perspective ? perspectiveArguments : orthoArguments;
  const int count = perspective ? 4 : 6;
  char first[kFactorSize];
  for (int i = 0; i < count; ++i) formatArgument(arguments[i], i + 1 < count ? "," : ")", words[i]);
  std::snprintf(first, sizeof first, "%s(%.*s", perspective ? "perspective" : "ortho", kNumberSize, words[0]);
  std::memcpy(words[0], first, sizeof first);
  return count;
}

// The last move as the product that made the modelview matrix M, or the
// projection P it made, its words separated by one space, going on to the
// next line where a line is full.
void formatProduct(const LastMove& move, char (*lines)[kViewTextColumns]) {
  const bool projection = move.side == kMoveProjection;
  const char* words[2 * kMoveFactorsMax + 4] = {projection ? "P" : "M", "="};
  char factors[2 * kMoveFactorsMax][kFactorSize];
  int count = 2;
  if (move.side == kMoveOnRight) words[count++] = "M";
  const int made = projection ? projectionWords(move, factors) : move.factorCount;
  for (int i = 0; i < made; ++i) {
    if (!projection) formatFactor(move.factors[i], factors[i]);
    words[count++] = factors[i];
  }
  if (move.side == kMoveOnLeft) words[count++] = "M";
  int line = kProduct;
  setLine(lines[line], " ");
  for (int i = 0; i < count; ++i) {
    const std::size_t used = std::strlen(lines[line]);
    if (i > 2 && used + 1 + std::strlen(words[i]) > kProductWidth && line == kProduct) {
      setLine(lines[++line], "     %s", words[i]);  // under the first factor
    } else {
      std::snprintf(lines[line] + used, kViewTextColumns - used, "%s%s", i > 0 ? " " : "", words[i]);
    }
  }
}

}  // namespace

void setLine(char* line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, kViewTextColumns, format, args);
  va_end(args);
}

void formatDecimals(double v, char (&out)[kNumberTextSize]) {
  std::snprintf(out, sizeof out, "%.*f", kDecimals, v);
  if (out[0] == '-' && std::strspn(out + 1, "0.") == std::strlen(out + 1)) {
    std::memmove(out, out + 1, std::strlen(out));
  }
}

void formatViewText(const ViewState& state, const float modelview[16], ViewText* text) {
  char(*lines)[kViewTextColumns] = text->lines;
  for (int i = 0; i < kViewTextLines; ++i) lines[i][0] = '\0';
  char a[kNumberSize], b[kNumberSize];
  const ProjectionNumbers& n = state.projection;
  if (state.usePerspective != 0) {
    const double aspect = windowAspect(state);
    setLine(lines[kProjection], "Perspective projection");
    formatNumber(n.fovy, a);
    setLine(lines[kProjection1], " fov %s degrees", a);
    formatNumber(aspect, a);
    setLine(lines[kProjection2], " aspect %s", a);
    formatNumber(n.zNear, a);
    formatNumber(n.zFar, b);
    setLine(lines[kProjection3], " near %s  far %s", a, b);
  } else {
    setLine(lines[kProjection], "Orthographic projection");
    formatNumber(n.left, a);
    formatNumber(n.right, b);
    setLine(lines[kProjection1], " x %s to %s", a, b);
    formatNumber(n.bottom, a);
    formatNumber(n.top, b);
    setLine(lines[kProjection2], " y %s to %s", a, b);
    formatNumber(n.nearVal, a);
    formatNumber(n.farVal, b);
    setLine(lines[kProjection3], " near %s  far %s", a, b);
  }

  // One field width for the offset and the matrix, so their columns align.
  char offset[3][kNumberSize], rows[4][4][kNumberSize];
  formatNumber(state.sceneOffset.x, offset[0]);
  formatNumber(state.sceneOffset.y, offset[1]);
  formatNumber(state.sceneOffset.z, offset[2]);
  int width = kMinFieldWidth;
  for (const auto& number : offset) width = std::max(width, static_cast<int>(std::strlen(number)) + 1);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      formatNumber(modelview[row + 4 * column], rows[row][column]);
      width = std::max(width, static_cast<int>(std::strlen(rows[row][column])) + 1);
    }
  }
  setLine(lines[kOffsetTitle], "sceneOffset");
  appendFields(lines[kOffset], offset, 3, width);
  setLine(lines[kModelviewTitle], "Modelview");
  for (int row = 0; row < 4; ++row) appendFields(lines[kRow0 + row], rows[row], 4, width);

  const LastMove& move = state.lastMove;
  if (move.side == kMoveNone) {
    setLine(lines[kMoveTitle], "Last move: none yet");
  } else {
    setLine(lines[kMoveTitle], "Last move: %s", move.cause);
    formatProduct(move, lines);
  }
}

int viewTextLinesUsed(const ViewText& text) {
  int used = 0;
  for (int i = 0; i < kViewTextLines; ++i)
    if (text.lines[i][0] != '\0') used = i + 1;
  return used;
}

void wrapText(const char* text, int width, char (*lines)[kViewTextColumns], int* used, int last) {
  char* line = lines[*used];
  line[0] = '\0';
  for (const char* word = text; *word != '\0';) {
    const std::size_t length = std::strcspn(word, " ");
    const std::size_t have = std::strlen(line);
    if (have > 0 && have + 1 + length > static_cast<std::size_t>(width) && *used < last) {
      line = lines[++*used];
      line[0] = '\0';
    }
    std::snprintf(line + std::strlen(line), kViewTextColumns - std::strlen(line), "%s%.*s", line[0] != '\0' ? " " : "",
                  static_cast<int>(length), word);
    word += length + std::strspn(word + length, " ");
  }
  ++*used;
}

void gatherViewText(const ViewState& state, const float modelview[16], ShownText* shown) {
  shown->count = 0;
  shown->code.count = 0;
  if (state.showCode != 0) formatCodeText(state, modelview, &shown->code);
  // The exercise's lines, then the matrices' if they are shown (formatted only then).
  char practice[kPracticeLines][kViewTextColumns];
  int countLine = 0;
  const int exerciseLines = formatPracticeText(state, modelview, practice, &countLine);
  for (int i = 0; i < exerciseLines; ++i) {
    const TextKind kind = i == 0 ? kTitleLine : i < countLine ? kTaskLine : i == countLine ? kCountLine : kLessonLine;
    shown->kinds[shown->count] = kind;
    std::memcpy(shown->lines[shown->count++], practice[i], kViewTextColumns);
  }
  if (exerciseLines == 0 && state.showMatrices == 0 && state.showClip == 0) return;
  // What the arrow keys do now, wherever the view's text is.
  shown->kinds[shown->count] = kValueLine;
  std::snprintf(shown->lines[shown->count++], kViewTextColumns, "Arrows: %s", state.panMode != 0 ? "pan" : "orbit");
  // The followed point's stages take the matrices' place while shown: they hold M v and P M v.
  if (state.showClip != 0) {
    char clip[kClipLines][kViewTextColumns];
    const int lines = formatClipText(state, modelview, clip);
    for (int i = 0; i < lines; ++i) {
      shown->kinds[shown->count] = i == 0 ? kTitleLine : kValueLine;
      std::memcpy(shown->lines[shown->count++], clip[i], kViewTextColumns);
    }
    return;
  }
  if (state.showMatrices == 0) return;
  ViewText text = {};
  formatViewText(state, modelview, &text);
  for (int line = 0; line < viewTextLinesUsed(text); ++line) {
    const bool title = line == kProjection || line == kOffsetTitle || line == kModelviewTitle || line == kMoveTitle;
    shown->kinds[shown->count] = title ? kTitleLine : kValueLine;
    std::memcpy(shown->lines[shown->count++], text.lines[line], kViewTextColumns);
  }
}
