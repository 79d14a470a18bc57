// The projection as numbers, a point through its stages, the inset's morph.
#include "app/clip_space.h"

#include <cmath>

// Fills m column-major with the same matrix the projection call builds. Zeroing it first leaves
// every entry that is not set below at 0.
void projectionMatrix(const ViewState& state, double m[16]) {
  for (int i = 0; i < 16; ++i) m[i] = 0.0;
  const ProjectionNumbers& n = state.projection;
  if (state.usePerspective != 0) {
    // Where GLU refuses (a window of no width), the projection stays the identity.
    if (windowAspect(state) == 0.0) {
      // This is the identity, written into the zeroed matrix.
      m[0] = m[5] = m[10] = m[15] = 1.0;
      return;
    }
    // f is the cotangent of half the vertical field of view. For example, a fovy of 90 gives f =
    // 1, and a window twice as wide as tall then gives m[0] = 0.5.
    const double f = 1.0 / std::tan(n.fovy * 0.5 * kRadiansPerDegree);
    m[0] = f / windowAspect(state);
    m[5] = f;
    // With the start's zNear 0.1 and zFar 50, this entry is 50.1 / -49.9, about -1.004, and m[14]
    // below is 10 / -49.9, about -0.2004.
    m[10] = (n.zFar + n.zNear) / (n.zNear - n.zFar);
    // This makes the clip w equal to the eye's -z, so a point ahead of the eye, at negative z,
    // gets a positive w.
    m[11] = -1.0;
    m[14] = 2.0 * n.zFar * n.zNear / (n.zNear - n.zFar);
    return;
  }
  // For the start's box of -3 to 3 and -10 to 10, this gives m[0] = m[5] = 1/3, m[10] = -0.1, and
  // 0 in m[12], m[13] and m[14].
  m[0] = 2.0 / (n.right - n.left);
  m[5] = 2.0 / (n.top - n.bottom);
  m[10] = -2.0 / (n.farVal - n.nearVal);
  m[12] = -(n.right + n.left) / (n.right - n.left);
  m[13] = -(n.top + n.bottom) / (n.top - n.bottom);
  m[14] = -(n.farVal + n.nearVal) / (n.farVal - n.nearVal);
  m[15] = 1.0;
}

namespace {

// out = m v with m column-major, so row r, column c of the matrix is m[4c + r].
void times(const double m[16], const double v[4], double out[4]) {
  for (int row = 0; row < 4; ++row)
    out[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
}

}  // namespace

void followPoint(const ViewState& state, const float modelview[16], const double object[3], PointStages* out) {
  *out = {};
  double m[16], p[16];
  for (int i = 0; i < 16; ++i) m[i] = modelview[i];
  projectionMatrix(state, p);
  for (int i = 0; i < 3; ++i) out->object[i] = object[i];
  out->object[3] = 1.0;
  times(m, out->object, out->eye);
  times(p, out->eye, out->clip);
  const double w = out->clip[3];
  // Written as !(w > 0) so that a NaN w also counts as behind.
  out->behind = !(w > 0.0);
  out->inside = !out->behind;
  for (int axis = 0; axis < 3; ++axis) {
    // The index 2 * axis + side gives the ClipSide order: x gives left and right, y gives below
    // and above, z gives nearer and farther.
    out->fails[2 * axis] = out->clip[axis] < -w;
    out->fails[2 * axis + 1] = out->clip[axis] > w;
    out->inside = out->inside && !out->fails[2 * axis] && !out->fails[2 * axis + 1];
  }
  // Only a point inside is divided by w, so a point behind the eye or outside gets no ndc or
  // window.
  if (!out->inside) return;
  for (int axis = 0; axis < 3; ++axis) out->ndc[axis] = out->clip[axis] / w;
  // An ndc x of 0 in a window 800 wide lands at 400, and an ndc of -1 lands at 0.
  out->window[0] = (out->ndc[0] + 1.0) * 0.5 * state.windowWidth;
  out->window[1] = (out->ndc[1] + 1.0) * 0.5 * state.windowHeight;
  out->window[2] = (out->ndc[2] + 1.0) * 0.5;
}

// Each entry is blended on its own, so t = 0 gives S exactly and t = 1 gives P exactly. S scales
// by a quarter and negates z, so that depth ahead of the eye grows along +z.
void morphMatrix(const ViewState& state, double t, double out[16]) {
  double p[16];
  projectionMatrix(state, p);
  const double s[16] = {kEyeSpaceScale, 0, 0, 0, 0, kEyeSpaceScale, 0, 0, 0, 0, -kEyeSpaceScale, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) out[i] = (1.0 - t) * s[i] + t * p[i];
}
