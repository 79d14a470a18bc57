// A view as text, to hand on: the page's address holds it after "#view=", and
// the desktop program takes it with --view TEXT. Both start at the view it
// holds: the modelview matrix, the scene offset, the projection, the axes,
// the arrow keys' mode and both displays.
#pragma once

#include <cstddef>

#include "app/view_state.h"

// The text: numbers joined by commas, the form's version, the flags
// usePerspective, showAxes, fullAxes, panMode, showMatrices and showEyeView
// (each 0 or 1), the modelview matrix's 16 entries column by column, and the
// scene offset's x, y and z, each float written so that it reads back
// exactly: 26 numbers in version 1. Version 2, written where the code is
// shown or a projection's number is not as at start, adds the flag
// showCode after showEyeView and the projections' nine numbers at the end
// (fovy, zNear, zFar, left, right, bottom, top, nearVal, farVal), 36 in all;
// a text of version 1 opens with the numbers as at start and the code hidden.
// Version 3, written where normalized device coordinates are shown, t is
// not 1 or another point than the first is followed, adds the flag
// showClip, t and the followed point's number at the end, 39 in all; older
// texts open with the display hidden, t 1 and the first point. Version 4,
// written where the code's form is not the GL calls, adds the form (0 GL
// calls, 1 glm, 2 three.js) at the end, 40 in all; older texts open with the
// GL calls.
constexpr int kViewLinkFields = 26;
constexpr int kViewLinkFields2 = 36;
constexpr int kViewLinkFields3 = 39;
constexpr int kViewLinkFields4 = 40;
constexpr std::size_t kViewLinkSize = 640;  // enough for the longest text, with its end

// The switches, in the text's order.
enum LinkSwitch {
  kLinkPerspective,
  kLinkAxes,
  kLinkFullAxes,
  kLinkPanMode,
  kLinkMatrices,
  kLinkEyeView,
  kLinkCode,  // version 2 only
  kLinkSwitches,
};

struct ViewLink {
  int flags[kLinkSwitches];
  float modelview[16];
  Vec3f sceneOffset;
  ProjectionNumbers projection;
  int showClip;  // version 3's
  double clipMorph;
  int followed;
  int codeForm;  // version 4's
};

// The current view (`state` and the modelview matrix) as text, in `out`.
void formatViewLink(const ViewState& state, const float* modelview, char (&out)[kViewLinkSize]);

// Reads a view's text. False, with why in *problem (which never repeats the
// text), unless it is exactly the form above, every number finite, the flags
// 0 or 1, the matrix a turn and a translation (its last row 0 0 0 1), no
// number beyond kNumberMax (app/view_code.h) and the projections sound (projectionSound).
bool parseViewLink(const char* text, ViewLink* link, const char** problem);

// Takes "--view TEXT" and "--target TEXT" (an exercise's target, given up
// to kLinkTargetsMax times for a set of them) out of the command line, if
// there. A text that is not a view, either option without one, or more
// targets than that are rejected (rejectViewLink, naming which target of a
// set) and the start view kept; a set with one bad target starts none.
constexpr int kLinkTargetsMax = 20;
void takeViewOption(int* argc, char** argv);

// Puts a view's text read into `view` and the current modelview matrix.
void placeView(const ViewLink& link);
// Puts the view taken from the command line into `view` and the current
// modelview matrix; false, and nothing changed, if there was none.
bool placeLinkedView();
// The targets taken from the command line, in order, and how many (0 if none).
int takenTargets(const ViewLink** targets);
// As if no view had been taken from the command line.
void forgetLinkedView();
