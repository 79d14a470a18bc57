// A view as text, written and read back.
#include "app/view_link.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/gl.h"
#include "app/platform.h"
#include "app/view_code.h"

namespace {

constexpr int kLinkVersion = 4;                // the newest; versions 1 to 3 are still read
constexpr double kRotationTolerance = 1.0e-3;  // how far from orthonormal a turn's columns may be

// The view and the exercises' targets taken from the command line, if they were.
struct CommandLineView {
  bool given;
  ViewLink taken;
  int targetCount;
  ViewLink targets[kLinkTargetsMax];
};
CommandLineView commandLine = {};

// The switches the text holds, in its order (LinkSwitch).
constexpr int ViewState::*kLinkFlags[kLinkSwitches] = {
    &ViewState::usePerspective, &ViewState::showAxes,    &ViewState::fullAxes, &ViewState::panMode,
    &ViewState::showMatrices,   &ViewState::showEyeView, &ViewState::showCode};
constexpr int kFlagsOfVersion1 = kLinkCode;

// One number of the text: all of [text, end) read, as a typed number is, but with no spaces.
bool readNumber(const char* text, const char* end, double* value) {
  if (text == end || end - text > 40) return false;
  char field[48];
  std::memcpy(field, text, static_cast<std::size_t>(end - text));
  field[end - text] = '\0';
  const char* problem = nullptr;
  return std::strchr(field, ' ') == nullptr && readNumberText(field, value, &problem);
}

// The upper 3 x 3 of a column-major matrix is a turn: orthonormal columns, right-handed.
bool isTurn(const float* m) {
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      double dot = 0.0;
      for (int r = 0; r < 3; ++r) dot += static_cast<double>(m[a * 4 + r]) * m[b * 4 + r];
      if (std::fabs(dot - (a == b ? 1.0 : 0.0)) > kRotationTolerance) return false;
    }
  const double det =
      m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) + m[8] * (m[1] * m[6] - m[5] * m[2]);
  return det > 0.0;
}

}  // namespace

// Writes the lowest version that can hold the state. Each later version's test implies the earlier
// versions' tails. For example, GL calls, the clip display as at start and showCode 1 give version
// 2, with its 36 numbers.
void formatViewLink(const ViewState& state, const float* modelview, char (&out)[kViewLinkSize]) {
  // Compares bytes, so the projection counts as at start only if every one of its numbers matches
  // kStartProjection exactly.
  const bool startNumbers = std::memcmp(&state.projection, &kStartProjection, sizeof kStartProjection) == 0;
  const bool clipAsAtStart = state.showClip == 0 && state.clipMorph == 1.0 && state.followed == 0;
  // each older version where it says all
  const int version = state.codeForm != kCodeAsGl           ? 4
                      : !clipAsAtStart                      ? 3
                      : state.showCode == 0 && startNumbers ? 1
                                                            : 2;
  // Version 1 has no showCode field, so only the first six switches are written.
  const int flags = version == 1 ? kFlagsOfVersion1 : kLinkSwitches;
  // used counts the characters written so far, and each append writes after them into at most the
  // space left.
  int used = std::snprintf(out, sizeof out, "%d", version);
  const auto append = [&](const char* format, double v) {
    used += std::snprintf(out + used, sizeof out - static_cast<std::size_t>(used), format, v);
  };
  // The int switches reach the lambda as doubles, so %.0f writes them as 0 or 1.
  for (int i = 0; i < flags; ++i) append(",%.0f", state.*kLinkFlags[i]);
  // %.9g makes every float read back exactly; the projection's doubles below need %.17g for the
  // same. Counting fields gives 1 + 6 + 16 + 3 = 26 for version 1.
  for (int i = 0; i < 16; ++i) append(",%.9g", modelview[i]);
  const float offset[3] = {state.sceneOffset.x, state.sceneOffset.y, state.sceneOffset.z};
  for (const float v : offset) append(",%.9g", v);
  if (version == 1) return;
  for (const auto number : kProjectionOrder) append(",%.17g", state.projection.*number);
  if (version == 2) return;
  append(",%.0f", state.showClip);
  append(",%.17g", state.clipMorph);
  append(",%.0f", state.followed);
  if (version == 3) return;
  append(",%.0f", state.codeForm);
}

// Splits the text at each comma into at most kViewLinkFields4 numbers, then checks the count
// against the version's form. After that it checks the switches, the matrix, and each later
// version's tail. Fields a version lacks are set to their start values before it returns.
bool parseViewLink(const char* text, ViewLink* link, const char** problem) {
  double numbers[kViewLinkFields4];
  int count = 0;
  const char* at = text;
  for (;;) {
    const char* comma = std::strchr(at, ',');
    const char* end = comma != nullptr ? comma : at + std::strlen(at);
    // Checked before reading a field, so a 41st field fails here instead of overrunning numbers.
    if (count == kViewLinkFields4) {
      *problem = "it has more numbers than its form";
      return false;
    }
    // An empty field fails, including the one after a trailing comma, as in "1,0,".
    if (!readNumber(at, end, &numbers[count])) {
      *problem = "a field is not a number within reach";
      return false;
    }
    ++count;
    if (comma == nullptr) break;
    at = comma + 1;
  }
  // The version is compared as a double before the cast, so 2.5 or 0 fails here.
  if (numbers[0] != 1.0 && numbers[0] != 2.0 && numbers[0] != 3.0 && numbers[0] != kLinkVersion) {
    *problem = "it is not of the form this program writes";
    return false;
  }
  const int version = static_cast<int>(numbers[0]);
  const int kFields[] = {kViewLinkFields, kViewLinkFields2, kViewLinkFields3, kViewLinkFields4};
  const int fields = kFields[version - 1];
  if (count != fields) {
    *problem = count < fields ? "it has fewer numbers than its form" : "it has more numbers than its form";
    return false;
  }
  const int flags = version == 1 ? kFlagsOfVersion1 : kLinkSwitches;
  // Version 1 leaves showCode hidden; for later versions the loop below overwrites it.
  link->flags[kLinkCode] = 0;
  for (int i = 0; i < flags; ++i) {
    if (numbers[1 + i] != 0.0 && numbers[1 + i] != 1.0) {
      *problem = "a switch is neither 0 nor 1";
      return false;
    }
    link->flags[i] = static_cast<int>(numbers[1 + i]);
  }
  // After the switches come the matrix in rest[0..15], the offset in rest[16..18], and the
  // projection from rest[19] on.
  const double* rest = numbers + 1 + flags;
  for (int i = 0; i < 16; ++i) link->modelview[i] = static_cast<float>(rest[i]);
  link->sceneOffset = {static_cast<float>(rest[16]), static_cast<float>(rest[17]), static_cast<float>(rest[18])};
  const float* m = link->modelview;
  // In column-major order, m[3], m[7], m[11] and m[15] are the bottom row.
  if (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f || !isTurn(m)) {
    *problem = "its matrix is not a turn and a translation";
    return false;
  }
  // These defaults come before the early returns, so an older text opens with the later fields as
  // at start.
  link->projection = kStartProjection;
  link->showClip = 0;
  link->clipMorph = 1.0;
  link->followed = 0;
  link->codeForm = kCodeAsGl;
  if (version == 1) return true;
  for (int i = 0; i < kProjectionNumbers; ++i) link->projection.*kProjectionOrder[i] = rest[19 + i];
  // projectionSound supplies its own problem text.
  if (!projectionSound(link->projection, problem)) return false;
  if (version == 2) return true;
  const double* clip = rest + 19 + kProjectionNumbers;
  // The negated range test also fails a NaN t. The followed point must be a whole number from 0 to
  // kNamedPointCount - 1.
  if ((clip[0] != 0.0 && clip[0] != 1.0) || !(clip[1] >= 0.0 && clip[1] <= 1.0) || clip[2] != std::floor(clip[2]) ||
      clip[2] < 0.0 || clip[2] >= kNamedPointCount) {
    *problem = "its normalized device coordinates' switch, t or point is out of range";
    return false;
  }
  link->showClip = static_cast<int>(clip[0]);
  link->clipMorph = clip[1];
  link->followed = static_cast<int>(clip[2]);
  if (version == 3) return true;
  const double form = clip[3];
  if (form != std::floor(form) || form < 0.0 || form >= kCodeForms) {
    *problem = "its code's form is none of the three";
    return false;
  }
  link->codeForm = static_cast<int>(form);
  return true;
}

void takeViewOption(int* argc, char** argv) {
  int targets = 0;
  // Every --target is counted first, so a failure can be named as "target k of n".
  for (int i = 1; i < *argc; ++i) targets += std::strcmp(argv[i], "--target") == 0 ? 1 : 0;
  int target = 0;
  for (int i = 1; i < *argc;) {
    const bool isTarget = std::strcmp(argv[i], "--target") == 0;
    if (!isTarget && std::strcmp(argv[i], "--view") != 0) {
      ++i;
      continue;
    }
    const char* option = isTarget ? "--target" : "--view";
    const char* problem = "it needs the text of a view";
    ViewLink read = {};
    // With no argument after the option, problem keeps the "needs the text" message.
    bool sound = i + 1 < *argc && parseViewLink(argv[i + 1], &read, &problem);
    const int drop = i + 1 < *argc ? 2 : 1;
    // Moves the rest of argv down, including argv[argc]. For example, with argc 4 and i 1, argv[2]
    // takes argv[4]. i stays put, so the argument shifted into place is examined next.
    for (int j = i; j + drop <= *argc; ++j) argv[j] = argv[j + drop];
    *argc -= drop;
    // The 21st target fails even if its text reads soundly.
    if (isTarget && ++target > kLinkTargetsMax) {
      sound = false;
      problem = "a link holds at most 20 targets";
    }
    if (!sound) {
      // Drops the targets already stored; a view taken earlier stays taken.
      commandLine.targetCount = 0;  // a set with a bad target starts none of it
      char which[48] = "the view";
      if (isTarget && targets > 1) std::snprintf(which, sizeof which, "target %d of %d", target, targets);
      // Stops at the first failure, leaving any later options in argv.
      return rejectViewLink(option, which, problem);
    }
    if (isTarget) {
      commandLine.targets[commandLine.targetCount++] = read;
    } else {
      commandLine.given = true;
      commandLine.taken = read;
    }
  }
}

void placeView(const ViewLink& link) {
  // All seven switches are copied, showCode included, whatever version the text was.
  for (int i = 0; i < kLinkSwitches; ++i) view.*kLinkFlags[i] = link.flags[i];
  view.sceneOffset = link.sceneOffset;
  view.projection = link.projection;
  view.showClip = link.showClip;
  view.clipMorph = link.clipMorph;
  view.followed = link.followed;
  view.codeForm = link.codeForm;
  // glLoadMatrixf acts on the current matrix mode, so the modelview is selected first.
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(link.modelview);
}

bool placeLinkedView() {
  if (!commandLine.given) return false;
  placeView(commandLine.taken);
  return true;
}

int takenTargets(const ViewLink** targets) {
  *targets = commandLine.targets;
  return commandLine.targetCount;
}

// Restores the zero state that commandLine starts with: nothing given and no targets.
void forgetLinkedView() { commandLine = {}; }
