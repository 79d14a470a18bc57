// Changing a number of the calls that make the view, through the doorway:
// the value checked, the view remade from the calls, the move recorded.
#include <algorithm>

#include "app/gl.h"
#include "app/projection.h"
#include "app/view_code.h"
#include "app/view_state.h"
#include "nav/change.h"
#include "nav/nav.h"

namespace {

// The drag on a number under way.
struct CodeDrag {
  int number;   // -1 for none
  double from;  // its value at the press
};
constexpr CodeDrag kNoCodeDrag = {-1, 0.0};
CodeDrag codeDrag = kNoCodeDrag;

// A number of the calls; the aspect among them, which the note then says is the window's.
bool changeable(int number) { return number >= 0 && number < kCodeNumbers; }

double perPixel(int number) { return codeArgument(number).unit == kCodeDegrees ? kCodeDragDegrees : kCodeDragUnits; }

void currentCode(ViewCode* code) {
  float modelview[16];
  readModelview(modelview);
  viewCodeOf(view, modelview, code);
}

// The view made from `code`, which differs from the view's in `number`: the
// projection from its numbers, a move of its own; or the modelview from the
// form the number is in, recorded as the turns form's product, M = T Rx Ry Rz.
void remake(const ViewCode& code, int number) {
  const double* n = code.numbers;
  if (number < kCodeEyeX) {
    view.projection = projectionOfCode(n);
    applyProjection();
    recordMoveSide(kMoveProjection);
    return;
  }
  const bool lookAt = number < kCodeTranslateX;
  recordMoveSide(kMoveReplaces);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  if (lookAt) {
    gluLookAt(n[kCodeEyeX], n[kCodeEyeX + 1], n[kCodeEyeX + 2], n[kCodeCenterX], n[kCodeCenterX + 1],
              n[kCodeCenterX + 2], n[kCodeUpX], n[kCodeUpX + 1], n[kCodeUpX + 2]);
  } else {
    translateRecorded(static_cast<float>(n[kCodeTranslateX]), static_cast<float>(n[kCodeTranslateX + 1]),
                      static_cast<float>(n[kCodeTranslateX + 2]));
    for (int i = 0; i < 3; ++i) rotateRecorded(static_cast<float>(n[kCodeAngleX + i]), static_cast<char>('x' + i));
  }
  float made[16];
  readModelview(made);
  ViewCode derived;
  derivedViewCode(view, made, &derived);
  const double* t = derived.numbers;
  if (lookAt) {
    // gluLookAt's matrix stands; its product is the turns form the matrix gives.
    recordFactor({'T',
                  0.0f,
                  {static_cast<float>(t[kCodeTranslateX]), static_cast<float>(t[kCodeTranslateX + 1]),
                   static_cast<float>(t[kCodeTranslateX + 2])}});
    for (int i = 0; i < 3; ++i)
      recordFactor({static_cast<char>('x' + i), static_cast<float>(t[kCodeAngleX + i]), {0.0f, 0.0f, 0.0f}});
  }
  // The changed form's numbers stand as set; the other form's are the new matrix's.
  view.sceneOffset = {made[12], made[13], made[14]};
  view.code.held = true;
  std::copy(made, made + 16, view.code.modelview);
  const int first = lookAt ? kCodeEyeX : kCodeTranslateX, last = lookAt ? kCodeTranslateX : kCodeNumbers;
  for (int i = kCodeEyeX; i < kCodeNumbers; ++i)
    view.code.numbers[i - kCodeEyeX] = i >= first && i < last ? n[i] : t[i];
}

// A change to make: number `number` to `value`.
struct NumberChange {
  int number;
  double value;
};

// Checks the change and makes it, or says in the note why not.
void change(const void* what) {
  const NumberChange& wanted = *static_cast<const NumberChange*>(what);
  ViewCode code;
  currentCode(&code);
  view.codeFocus.refusal = codeNumberProblem(code, wanted.number, wanted.value);
  if (view.codeFocus.refusal != nullptr) return;
  code.numbers[wanted.number] = wanted.value;
  remake(code, wanted.number);
}

bool changeNumber(int number, double value, ChangePart part) {
  if (!changeable(number)) return false;
  const NumberChange wanted = {number, value};
  const CodeArgument& argument = codeArgument(number);
  return makeChange(causeOf("%s %s", argument.call, argument.argument), change, &wanted, part) != kNoMove;
}

// Says why a typed value was refused.
void refuse(const void* why) { view.codeFocus.refusal = static_cast<const char*>(why); }

void point(const void* number) {
  view.codeFocus.pointed = *static_cast<const int*>(number);
  view.codeFocus.refusal = nullptr;  // another number: the refusal was of the last
}

}  // namespace

bool setCodeNumber(int number, double value) { return changeNumber(number, value, kWholeChange); }

bool typeCodeNumber(int number, const char* text) {
  double value = 0.0;
  const char* problem = nullptr;
  if (readNumberText(text, &value, &problem)) return setCodeNumber(number, value);
  if (changeable(number)) makeChange("", refuse, problem);
  return false;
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
  codeDrag = {number, code.numbers[number]};
  beginMoveGroup();
}

bool dragCodeNumber(double pixels) {
  if (codeDrag.number < 0) return false;
  return changeNumber(codeDrag.number, codeDrag.from + pixels * perPixel(codeDrag.number), kDragStep);
}

void releaseCodeNumber() {
  if (codeDrag.number < 0) return;
  codeDrag = kNoCodeDrag;
  endMoveGroup();
}

void pointAtCodeNumber(int number) {
  const int pointed = changeable(number) ? number : -1;
  // The pointer moving within a number, or over none, changes nothing: no change to make on every move.
  if (pointed == view.codeFocus.pointed) return;
  makeChange("", point, &pointed);
}

void resetCodeEdit() { codeDrag = kNoCodeDrag; }
