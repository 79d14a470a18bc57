// Changing a number of the calls that make the view: the value checked, the
// view remade from the calls, the move recorded.
#include <algorithm>
#include <cstdio>

#include "app/gl.h"
#include "app/projection.h"
#include "app/view_code.h"
#include "app/view_state.h"
#include "nav/last_move.h"
#include "nav/nav.h"

namespace {

// The number pointed at, the drag on a number under way and the last refusal.
struct CodeEdit {
  int pointed;          // -1 for none
  int dragged;          // -1 for none
  double dragFrom;      // its value at the press
  const char* refusal;  // null once a change is made or another number pointed at
};
constexpr CodeEdit kNoEdit = {-1, -1, 0.0, nullptr};
CodeEdit edit = kNoEdit;

// A number of the calls; the aspect among them, which the note then says is the window's.
bool changeable(int number) { return number >= 0 && number < kCodeNumbers; }

double perPixel(int number) { return codeArgument(number).unit == kCodeDegrees ? kCodeDragDegrees : kCodeDragUnits; }

void currentCode(ViewCode* code) {
  float modelview[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  viewCodeOf(view, modelview, code);
}

// The view made from `code`, which differs from the view's in `number`: the
// projection's numbers, or the modelview from the form the number is in; the
// move recorded as the turns form's product, M = T Rx Ry Rz.
void remake(const ViewCode& code, int number) {
  const double* n = code.numbers;
  float made[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, made);
  const bool lookAt = number >= kCodeEyeX && number < kCodeTranslateX;
  ViewCode turns = code;
  if (number < kCodeEyeX) {
    view.projection = {n[kCodeFovy],   n[kCodeZNear], n[kCodeZFar],    n[kCodeLeft],  n[kCodeRight],
                       n[kCodeBottom], n[kCodeTop],   n[kCodeNearVal], n[kCodeFarVal]};
    applyProjection();
  } else if (lookAt) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(n[kCodeEyeX], n[kCodeEyeX + 1], n[kCodeEyeX + 2], n[kCodeCenterX], n[kCodeCenterX + 1],
              n[kCodeCenterX + 2], n[kCodeUpX], n[kCodeUpX + 1], n[kCodeUpX + 2]);
    glGetFloatv(GL_MODELVIEW_MATRIX, made);
    derivedViewCode(view, made, &turns);
  }
  const double* t = turns.numbers;
  recordMoveSide(kMoveReplaces);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  translateRecorded(static_cast<float>(t[kCodeTranslateX]), static_cast<float>(t[kCodeTranslateX + 1]),
                    static_cast<float>(t[kCodeTranslateX + 2]));
  for (int i = 0; i < 3; ++i) rotateRecorded(static_cast<float>(t[kCodeAngleX + i]), static_cast<char>('x' + i));
  if (number < kCodeTranslateX) glLoadMatrixf(made);  // the matrix the change made, not the product's rounding
  if (number < kCodeEyeX) return;

  // The changed form's numbers stand as set; the other form's are the new matrix's.
  glGetFloatv(GL_MODELVIEW_MATRIX, made);
  view.sceneOffset = {made[12], made[13], made[14]};
  ViewCode derived;
  derivedViewCode(view, made, &derived);
  view.code.held = true;
  std::copy(made, made + 16, view.code.modelview);
  const int first = lookAt ? kCodeEyeX : kCodeTranslateX, last = lookAt ? kCodeTranslateX : kCodeNumbers;
  for (int i = kCodeEyeX; i < kCodeNumbers; ++i)
    view.code.numbers[i - kCodeEyeX] = i >= first && i < last ? n[i] : derived.numbers[i];
}

// Checks the change and makes it as a step of the move under way.
bool change(int number, double value) {
  if (!changeable(number)) return false;
  ViewCode code;
  currentCode(&code);
  const char* problem = codeNumberProblem(code, number, value);
  if (problem != nullptr) {
    edit.refusal = problem;
    return false;
  }
  edit.refusal = nullptr;
  code.numbers[number] = value;
  remake(code, number);
  return true;
}

void beginNumberMove(int number) { beginMove("%s %s", codeArgument(number).call, codeArgument(number).argument); }

}  // namespace

bool setCodeNumber(int number, double value) {
  if (!changeable(number)) return false;
  beginNumberMove(number);
  const bool changed = change(number, value);
  endMove();
  refreshMenu();
  return changed;
}

bool typeCodeNumber(int number, const char* text) {
  double value = 0.0;
  const char* problem = nullptr;
  if (!readCodeNumber(text, &value, &problem)) {
    if (changeable(number)) edit.refusal = problem;
    return false;
  }
  return setCodeNumber(number, value);
}

bool stepCodeNumber(int number, int steps) {
  if (!changeable(number) || steps == 0) return false;
  ViewCode code;
  currentCode(&code);
  return setCodeNumber(number, code.numbers[number] + steps * kCodeStepPixels * perPixel(number));
}

void pressCodeNumber(int number) {
  if (!changeable(number)) return;
  ViewCode code;
  currentCode(&code);
  edit.dragged = number;
  edit.dragFrom = code.numbers[number];
  beginMoveGroup();
}

bool dragCodeNumber(double pixels) {
  if (edit.dragged < 0) return false;
  beginNumberMove(edit.dragged);
  const bool changed = change(edit.dragged, edit.dragFrom + pixels * perPixel(edit.dragged));
  endMouseMove();
  refreshMenu();
  return changed;
}

void releaseCodeNumber() {
  if (edit.dragged < 0) return;
  edit.dragged = -1;
  endMoveGroup();
}

void pointAtCodeNumber(int number) {
  const int pointed = number >= 0 && number < kCodeNumbers ? number : -1;
  if (pointed != edit.pointed) edit.refusal = nullptr;
  edit.pointed = pointed;
}

int pointedCodeNumber() { return edit.pointed; }

const char* codeNote() {
  static char note[kCodeNoteSize];
  if (edit.refusal != nullptr) {
    std::snprintf(note, sizeof note, "Not changed: %s.", edit.refusal);
  } else if (edit.pointed >= 0) {
    std::snprintf(note, sizeof note, "%s: %s.", codeArgument(edit.pointed).argument,
                  codeArgument(edit.pointed).meaning);
  } else {
    std::snprintf(note, sizeof note, "Drag a number sideways to change it.");
  }
  return note;
}

void resetCodeEdit() { edit = kNoEdit; }
