// The view as the calls a program makes it with: gluPerspective or glOrtho
// for the projection, and for the modelview either gluLookAt or glTranslatef
// followed by glRotatef about x, then y, then z. Each number of the calls has
// its index here; the code display shows them, and a change to one of them
// remakes the view from the calls (nav/code_edit.cpp).
#pragma once

#include "app/view_state.h"

enum CodeNumber {
  kCodeFovy,
  kCodeAspect,  // shown, never changed: the window's
  kCodeZNear,
  kCodeZFar,
  kCodeLeft,
  kCodeRight,
  kCodeBottom,
  kCodeTop,
  kCodeNearVal,
  kCodeFarVal,
  kCodeEyeX,  // the look-at form: eye, centre and up, each x, y, z
  kCodeCenterX = kCodeEyeX + 3,
  kCodeUpX = kCodeEyeX + 6,
  kCodeTranslateX = kCodeEyeX + 9,  // the turns form: the translation, then the angles about x, y and z
  kCodeAngleX = kCodeTranslateX + 3,
  kCodeNumbers = kCodeAngleX + 3,
};
static_assert(kCodeNumbers - kCodeEyeX == kModelviewCodeNumbers, "the modelview's numbers are the last ones");

enum CodeUnit { kCodeSceneUnits, kCodeDegrees, kCodeRatio, kCodeDirection };
struct CodeArgument {
  const char* call;      // "gluLookAt"
  const char* argument;  // as the call's manual page names it ("eyeX"), or "angle about x"
  CodeUnit unit;
  const char* meaning;  // what it is, in a phrase
};
const CodeArgument& codeArgument(int number);

// The forms the code is written in: the GL calls the scene is drawn with,
// glm with the vertex shader's line, and three.js's camera. The numbers are
// the same ones; each form names them in its own words, and where it takes
// one otherwise than the GL calls (units, order, name) says how.
enum CodeForm { kCodeAsGl, kCodeAsGlm, kCodeAsThree, kCodeForms };
struct FormArgument {
  const char* call;      // "glm::perspective", "PerspectiveCamera"
  const char* argument;  // "fovy", "fov"
  const char* differs;   // null, or how the form takes it ("three.js takes top before bottom")
};
// Number `number` in form `form`; a form that does not show it names it as the GL calls do.
FormArgument formArgument(int form, int number);

// The numbers of the calls that make the view as it is: the projection's as
// set; the look-at form's eye where the eye is in scene coordinates, centre
// the point of the view axis at the scene origin's depth (one unit ahead where
// the origin is not at least kCentreNearest in front), up the screen's up; the
// turns form's translation the scene origin's place in eye space and its
// angles the turns Rx Ry Rz that make the rest. Where the y turn is +-90
// degrees the x and z turns are one turn about one axis (gimbalLock) and
// the z turn is given as 0. The numbers last set by a change to one of them
// stand for as long as the matrix is the one they made (ViewState::code).
constexpr double kCentreNearest = 0.1;
struct ViewCode {
  double numbers[kCodeNumbers];
  bool gimbalLock;
};
void viewCodeOf(const ViewState& state, const float modelview[16], ViewCode* code);
// The same, always as the matrix gives them, whatever was set.
void derivedViewCode(const ViewState& state, const float modelview[16], ViewCode* code);

// The projection's numbers among `numbers` (a ViewCode's), as ProjectionNumbers.
ProjectionNumbers projectionOfCode(const double numbers[kCodeNumbers]);

// No view reaches beyond this many scene units or degrees from 0: a number
// typed, or read from a link's text, beyond it is refused.
constexpr double kNumberMax = 1.0e5;
// Whether `value` may become number `number` of `code`: null if it may,
// else why not in one phrase. Every number must be finite and within
// kNumberMax of 0; the aspect is the window's; the projection sound
// (projectionSound); the eye not on the centre and up neither 0 nor along
// the view direction.
const char* codeNumberProblem(const ViewCode& code, int number, double value);
// A number's text, typed or in a link, read whole: false, and why, unless it
// is one number in decimals (no "nan", "inf" or hex), within kNumberMax of 0;
// spaces around it are the typist's and are skipped.
bool readNumberText(const char* text, double* value, const char** problem);
