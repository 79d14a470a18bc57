// One line of input handed to the callback the toolkit would call.
#include "tools/events.h"

#include <cstdio>
#include <cstring>

#include "app/gl.h"
#include "app/projection.h"
#include "nav/nav.h"

// Reads one text line "KIND NUMBERS..." and calls the matching input handler, returning false if
// the kind is unknown or its numbers are missing. A drag or wheel step is replayed as a full press
// and release around it, so the handlers see a whole gesture.
bool applyEvent(const char* line) {
  char kind[16] = "";
  int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
  // n counts the kind plus each integer read, so "drag 1 10 20 30 40 1" gives 7.
  const int n = std::sscanf(line, "%15s %d %d %d %d %d %d", kind, &a, &b, &c, &d, &e, &f);
  if (n >= 2 && std::strcmp(kind, "key") == 0) {
    onKey(static_cast<unsigned char>(a), 0, 0);
  } else if (n >= 2 && std::strcmp(kind, "special") == 0) {
    onSpecialKey(a, 0, 0);
  } else if (n == 7 && std::strcmp(kind, "drag") == 0) {
    // The sixth number becomes a flag for both the press and the release.
    mouseButton(a, GLUT_DOWN, f != 0, b, c);
    onMouseDrag(d, e);
    mouseButton(a, GLUT_UP, f != 0, d, e);
  } else if (n == 4 && std::strcmp(kind, "press") == 0) {
    mouseButton(a, GLUT_DOWN, false, b, c);
  } else if (n == 3 && std::strcmp(kind, "motion") == 0) {
    onMouseDrag(a, b);
  } else if (n == 4 && std::strcmp(kind, "release") == 0) {
    mouseButton(a, GLUT_UP, false, b, c);
  } else if (n == 4 && std::strcmp(kind, "wheel") == 0) {
    mouseButton(a, GLUT_DOWN, false, b, c);
    mouseButton(a, GLUT_UP, false, b, c);
  } else if (double scale = 0.0; std::strcmp(kind, "pinch") == 0 && std::sscanf(line, "%*s %lf", &scale) == 1) {
    pinchTo(scale);
  } else if (double t = 0.0; std::strcmp(kind, "clip") == 0 && std::sscanf(line, "%*s %lf", &t) == 1) {
    setClipMorph(t);
  } else if (n == 2 && std::strcmp(kind, "follow") == 0) {
    followNamedPoint(a);
  } else if (n >= 2 && std::strcmp(kind, "menu") == 0) {
    onMenu(a);
  } else if (n == 3 && std::strcmp(kind, "reshape") == 0 && a > 0 && b > 0) {
    onReshape(a, b);
  } else if (n >= 2 && std::strcmp(kind, "code") == 0) {
    char text[64] = "";
    // The text is the rest of the line after the number, at most 63 characters; a bare "code 3"
    // returns false.
    if (std::sscanf(line, "%*s %*d %63[^\n]", text) != 1) return false;
    typeCodeNumber(a, text);
  } else {
    return false;
  }
  return true;
}
