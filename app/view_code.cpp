// The calls that make the view: their numbers for the view as it is, what
// each number means and which values each may take.
#include "app/view_code.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/projection.h"

namespace {

// Below this cosine the y turn shows as +-90.000 at the display's decimals.
constexpr double kLockedCosine = 8.7e-6;
// Used as an absolute floor for the lengths of ahead and up, and as a floor for a sine when scaled
// by both lengths.
constexpr double kDegenerate = 1.0e-6;  // a length or a sine this small is none

// clang-format off
const CodeArgument kArguments[kCodeNumbers] = {
  {"gluPerspective", "fovy", kCodeDegrees, "the view's angle from its bottom edge to its top, degrees"},
  {"gluPerspective", "aspect", kCodeRatio, "the window's width over its height; resize the window to change it"},
  {"gluPerspective", "zNear", kCodeSceneUnits, "how far ahead of the eye the near clipping plane is, scene units"},
  {"gluPerspective", "zFar", kCodeSceneUnits, "how far ahead of the eye the far clipping plane is, scene units"},
  {"glOrtho", "left", kCodeSceneUnits, "where the view's left edge is along the eye's x axis, scene units"},
  {"glOrtho", "right", kCodeSceneUnits, "where the view's right edge is along the eye's x axis, scene units"},
  {"glOrtho", "bottom", kCodeSceneUnits, "where the view's bottom edge is along the eye's y axis, scene units"},
  {"glOrtho", "top", kCodeSceneUnits, "where the view's top edge is along the eye's y axis, scene units"},
  {"glOrtho", "nearVal", kCodeSceneUnits, "how far ahead of the eye the near clipping plane is (behind it if below 0), scene units"},
  {"glOrtho", "farVal", kCodeSceneUnits, "how far ahead of the eye the far clipping plane is (behind it if below 0), scene units"},
  {"gluLookAt", "eyeX", kCodeSceneUnits, "where the eye is along the scene's x axis, scene units"},
  {"gluLookAt", "eyeY", kCodeSceneUnits, "where the eye is along the scene's y axis, scene units"},
  {"gluLookAt", "eyeZ", kCodeSceneUnits, "where the eye is along the scene's z axis, scene units"},
  {"gluLookAt", "centerX", kCodeSceneUnits, "where the point the eye looks at is along the scene's x axis, scene units"},
  {"gluLookAt", "centerY", kCodeSceneUnits, "where the point the eye looks at is along the scene's y axis, scene units"},
  {"gluLookAt", "centerZ", kCodeSceneUnits, "where the point the eye looks at is along the scene's z axis, scene units"},
  {"gluLookAt", "upX", kCodeDirection, "the screen's up, its part along the scene's x axis (any length)"},
  {"gluLookAt", "upY", kCodeDirection, "the screen's up, its part along the scene's y axis (any length)"},
  {"gluLookAt", "upZ", kCodeDirection, "the screen's up, its part along the scene's z axis (any length)"},
  {"glTranslatef", "x", kCodeSceneUnits, "where the scene origin is along the eye's x axis (right), scene units"},
  {"glTranslatef", "y", kCodeSceneUnits, "where the scene origin is along the eye's y axis (up), scene units"},
  {"glTranslatef", "z", kCodeSceneUnits, "where the scene origin is along the eye's z axis (behind it), scene units"},
  {"glRotatef", "angle about x", kCodeDegrees, "the turn about x, the last the scene's points take, degrees"},
  {"glRotatef", "angle about y", kCodeDegrees, "the turn about y, after the z turn, degrees"},
  {"glRotatef", "angle about z", kCodeDegrees, "the turn about the scene's own z axis, the first its points take, degrees"},
};
// clang-format on

// The other forms' names for each number, in CodeNumber's order; a null
// call: the form does not show the number.
constexpr const char* kRadians = "glm takes radians: glm::radians turns these degrees into them";
constexpr const char* kTopFirst = "three.js takes top before bottom, glOrtho bottom first";
// One entry per CodeNumber in its order; a null differs means glm takes the number as the GL call
// does.
const FormArgument kGlmArguments[kCodeNumbers] = {
    {"glm::perspective", "fovy", kRadians},
    {"glm::perspective", "aspect", nullptr},
    {"glm::perspective", "zNear", nullptr},
    {"glm::perspective", "zFar", nullptr},
    {"glm::ortho", "left", nullptr},
    {"glm::ortho", "right", nullptr},
    {"glm::ortho", "bottom", nullptr},
    {"glm::ortho", "top", nullptr},
    {"glm::ortho", "zNear", "glOrtho's nearVal"},
    {"glm::ortho", "zFar", "glOrtho's farVal"},
    {"glm::lookAt", "eye.x", nullptr},
    {"glm::lookAt", "eye.y", nullptr},
    {"glm::lookAt", "eye.z", nullptr},
    {"glm::lookAt", "center.x", nullptr},
    {"glm::lookAt", "center.y", nullptr},
    {"glm::lookAt", "center.z", nullptr},
    {"glm::lookAt", "up.x", nullptr},
    {"glm::lookAt", "up.y", nullptr},
    {"glm::lookAt", "up.z", nullptr},
    {"glm::translate", "v.x", nullptr},
    {"glm::translate", "v.y", nullptr},
    {"glm::translate", "v.z", nullptr},
    {"glm::rotate", "angle about x", kRadians},
    {"glm::rotate", "angle about y", kRadians},
    {"glm::rotate", "angle about z", kRadians},
};
// The last six entries are null, so the translation and the angles are named as the GL calls name
// them.
const FormArgument kThreeArguments[kCodeNumbers] = {
    {"PerspectiveCamera", "fov", "degrees, as gluPerspective's fovy; glm takes radians"},
    {"PerspectiveCamera", "aspect", nullptr},
    {"PerspectiveCamera", "near", "gluPerspective's zNear"},
    {"PerspectiveCamera", "far", "gluPerspective's zFar"},
    {"OrthographicCamera", "left", nullptr},
    {"OrthographicCamera", "right", nullptr},
    {"OrthographicCamera", "bottom", kTopFirst},
    {"OrthographicCamera", "top", kTopFirst},
    {"OrthographicCamera", "near", "glOrtho's nearVal"},
    {"OrthographicCamera", "far", "glOrtho's farVal"},
    {"camera.position", "x", "gluLookAt's eyeX"},
    {"camera.position", "y", "gluLookAt's eyeY"},
    {"camera.position", "z", "gluLookAt's eyeZ"},
    {"camera.lookAt", "x", "gluLookAt's centerX"},
    {"camera.lookAt", "y", "gluLookAt's centerY"},
    {"camera.lookAt", "z", "gluLookAt's centerZ"},
    {"camera.up", "x", nullptr},
    {"camera.up", "y", nullptr},
    {"camera.up", "z", nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
};

// The Euclidean length of a 3-vector.
double length(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// A turn read back from a float matrix: within a ten-thousandth of a degree
// of a thousandth, that thousandth, so that a turn of 10 shows as 10 rather
// than 9.999999 in the product too; and never -0.
double cleanAngle(double degrees) {
  // For example, 9.99999952 gives 9999.99952, which rounds to 10000; it lies within 0.1 of it and
  // becomes 10. A value of 12.3456 gives 12345.6, which is 0.4 from 12346, so it is kept.
  const double thousandths = std::round(degrees * 1000.0);
  const double snapped = std::fabs(degrees * 1000.0 - thousandths) < 0.1 ? thousandths / 1000.0 : degrees;
  // Adding +0.0 turns -0.0 into +0.0 and leaves every other value unchanged.
  return snapped + 0.0;
}

}  // namespace

// number must lie in 0 to kCodeNumbers - 1, because nothing here checks it.
const CodeArgument& codeArgument(int number) { return kArguments[number]; }

FormArgument formArgument(int form, int number) {
  // Any form other than glm or three.js uses no table and gets the GL call's names.
  const FormArgument* table = form == kCodeAsGlm ? kGlmArguments : form == kCodeAsThree ? kThreeArguments : nullptr;
  if (table != nullptr && table[number].call != nullptr) return table[number];
  // The GL names, with nothing said about how the form differs.
  return {kArguments[number].call, kArguments[number].argument, nullptr};
}

// Everything is derived from the matrix first. The held numbers replace only the modelview's part,
// and only while the matrix is bit for bit the one they made: any change in any float, even 0
// against -0, drops them.
void viewCodeOf(const ViewState& state, const float modelview[16], ViewCode* code) {
  derivedViewCode(state, modelview, code);
  if (state.code.held && std::memcmp(state.code.modelview, modelview, sizeof state.code.modelview) == 0) {
    // Copies the held numbers from kCodeEyeX onward, as many bytes as state.code.numbers holds.
    // The gimbal lock is then read again from the held y angle.
    std::memcpy(code->numbers + kCodeEyeX, state.code.numbers, sizeof state.code.numbers);
    code->gimbalLock = std::fabs(std::cos(code->numbers[kCodeAngleX + 1] / kDegreesPerRadian)) < kLockedCosine;
  }
}

void derivedViewCode(const ViewState& state, const float modelview[16], ViewCode* code) {
  double* n = code->numbers;
  // The nine projection numbers skip the aspect's index. Index 0 stays 0 (fovy), index 1 (zNear)
  // goes to 2, and the last index, 8 (farVal), goes to 9.
  for (int i = 0; i < kProjectionNumbers; ++i) n[i < kCodeAspect ? i : i + 1] = state.projection.*kProjectionOrder[i];
  n[kCodeAspect] = windowAspect(state);
  {
    // Row r, column c of the matrix is modelview[4c + r]; the turn R is its upper 3 x 3.
    const auto at = [modelview](int r, int c) { return static_cast<double>(modelview[4 * c + r]); };
    const double t[3] = {at(0, 3), at(1, 3), at(2, 3)};
    // The eye looks along -z, so -t[2] is how far ahead the origin lies. A t[2] of -5 gives 5; a
    // t[2] of -0.05 or 0.05 gives 1.
    const double ahead = -t[2] >= kCentreNearest ? -t[2] : 1.0;
    for (int i = 0; i < 3; ++i) {
      // With R the identity and t = (0, 0, -5), the eye is (0, 0, 5) and the centre is (0, 0, 0).
      const double eye = -(at(0, i) * t[0] + at(1, i) * t[1] + at(2, i) * t[2]);  // -R^T t
      n[kCodeEyeX + i] = eye;
      n[kCodeCenterX + i] = eye - ahead * at(2, i);  // the eye looks along -z: minus R's third row
      // The second row of R, which is the scene's direction that the eye sees as up.
      n[kCodeUpX + i] = at(1, i);
      n[kCodeTranslateX + i] = t[i];
    }
    // R = Rx(a) Ry(b) Rz(c): its first row is (cb cc, -cb sc, sb), its third column (sb, -sa cb, ca cb).
    const double cosY = std::hypot(at(0, 0), at(0, 1));
    n[kCodeAngleX + 1] = std::atan2(at(0, 2), cosY) * kDegreesPerRadian;
    // When cb is about 0, the first row and the third column no longer tell the x turn from the z
    // turn.
    if (cosY < kLockedCosine) {
      // Rx(a) Ry(+-90) Rz(c) turns by a +- c about one axis: all of it given to x.
      n[kCodeAngleX] = std::atan2(at(2, 1), at(1, 1)) * kDegreesPerRadian;
      n[kCodeAngleX + 2] = 0.0;
    } else {
      // Because cb is at least 0, atan2(sa cb, ca cb) keeps the signs that a needs, and atan2(cb
      // sc, cb cc) keeps those of c.
      n[kCodeAngleX] = std::atan2(-at(1, 2), at(2, 2)) * kDegreesPerRadian;
      n[kCodeAngleX + 2] = std::atan2(-at(0, 1), at(0, 0)) * kDegreesPerRadian;
    }
    // All three angles are snapped before the lock test below reads the y angle.
    for (int i = 0; i < 3; ++i) n[kCodeAngleX + i] = cleanAngle(n[kCodeAngleX + i]);
  }
  // An exact 90.000 gives a cosine of about 6e-17, below kLockedCosine, so the lock shows once the
  // display would show +-90.
  code->gimbalLock = std::fabs(std::cos(n[kCodeAngleX + 1] / kDegreesPerRadian)) < kLockedCosine;
}

ProjectionNumbers projectionOfCode(const double numbers[kCodeNumbers]) {
  ProjectionNumbers p = {};
  // The inverse of the index mapping in derivedViewCode; the aspect is not among the nine.
  for (int i = 0; i < kProjectionNumbers; ++i) p.*kProjectionOrder[i] = numbers[i < kCodeAspect ? i : i + 1];
  return p;
}

const char* codeNumberProblem(const ViewCode& code, int number, double value) {
  // The value is checked on its own before it is tried among the other numbers.
  if (!std::isfinite(value)) return "it is not a finite number";
  if (std::fabs(value) > kNumberMax) return "it is beyond 100,000";
  if (number == kCodeAspect) return "the aspect is the window's: resize the window to change it";
  double n[kCodeNumbers];
  std::memcpy(n, code.numbers, sizeof n);
  // The value is tried in a copy of the numbers, so code is left as it was.
  n[number] = value;
  if (number < kCodeEyeX) {
    const char* problem = nullptr;
    // The whole projection is judged with the new value. A zNear of 60 against a zFar of 50 gives
    // "zNear must be below zFar".
    return projectionSound(projectionOfCode(n), &problem) ? nullptr : problem;
  }
  if (number >= kCodeTranslateX) return nullptr;  // any translation and turn make a view
  // Only the eye, centre and up numbers reach this point.
  const double ahead[3] = {n[kCodeCenterX] - n[kCodeEyeX], n[kCodeCenterX + 1] - n[kCodeEyeX + 1],
                           n[kCodeCenterX + 2] - n[kCodeEyeX + 2]};
  const double* up = n + kCodeUpX;
  // The cross product of ahead and up. Its length is |ahead| |up| sin of the angle between them,
  // so the test below checks that sine against kDegenerate whatever the lengths. For ahead (0, 0,
  // -5) and up (0, 2, 0), across is (10, 0, 0), well above 1e-6 x 5 x 2.
  const double across[3] = {ahead[1] * up[2] - ahead[2] * up[1], ahead[2] * up[0] - ahead[0] * up[2],
                            ahead[0] * up[1] - ahead[1] * up[0]};
  // The checks run in this order, so an eye on the centre is reported before anything wrong with
  // up.
  if (length(ahead) < kDegenerate) return "the eye is on the centre, so it looks nowhere";
  if (length(up) < kDegenerate) return "up is 0, so it gives no direction";
  if (length(across) < kDegenerate * length(ahead) * length(up)) return "up lies along the view direction";
  return nullptr;
}

bool readNumberText(const char* text, double* value, const char** problem) {
  while (*text == ' ') ++text;
  char* end = nullptr;
  *value = std::strtod(text, &end);
  while (end != nullptr && *end == ' ') ++end;
  // end == text means strtod read nothing. A character other than a space after the number, as in
  // "1.5x", refuses the text.
  if (end == text || end == nullptr || *end != '\0') {
    *problem = "it is not a number";
    return false;
  }
  // strtod takes "inf", "nan" and hex, which contain letters outside this set. "1e999" passes this
  // set but reads as infinity, which the range check below refuses.
  for (const char* c = text; *c != '\0'; ++c) {
    if (std::strchr("0123456789+-.eE ", *c) == nullptr) {  // "nan", "inf" and hex are not typed numbers
      *problem = "it is not a finite number";
      return false;
    }
  }
  // Also refuses what strtod read as an overflow, such as "1e999".
  if (std::fabs(*value) > kNumberMax) {
    *problem = "it is beyond 100,000";
    return false;
  }
  return true;
}
