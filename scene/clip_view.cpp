// The scene in normalized device coordinates: the inset that morphs the
// eye's space into the unit cube, and the followed point marked.
#include <cmath>

#include "app/clip_space.h"
#include "app/frame_layout.h"
#include "app/gl.h"
#include "scene/scene.h"

namespace {

constexpr float kVolumeColour[3] = {0.0f, 1.0f, 1.0f};  // the view volume, the cube at t = 1
constexpr float kMarkColour[3] = {1.0f, 0.3f, 1.0f};    // the followed point
constexpr double kMarkSize = 0.08;                      // half the mark's arms, scene units

// The view volume's corners in the eye's space, the points the projection
// carries to the unit cube's corners: x from the left, then y from the
// bottom, then the near end before the far one.
void volumeCorners(const ViewState& state, double corners[8][3]) {
  const ProjectionNumbers& n = state.projection;
  for (int i = 0; i < 8; ++i) {
    const int x = i & 1, y = (i >> 1) & 1, farEnd = (i >> 2) & 1;
    double* c = corners[i];
    if (state.usePerspective != 0) {
      const double depth = farEnd != 0 ? n.zFar : n.zNear;
      const double top = depth * std::tan(n.fovy * 0.5 * kRadiansPerDegree);
      c[0] = (x != 0 ? 1.0 : -1.0) * top * windowAspect(state);
      c[1] = (y != 0 ? 1.0 : -1.0) * top;
      c[2] = -depth;
    } else {
      c[0] = x != 0 ? n.right : n.left;
      c[1] = y != 0 ? n.top : n.bottom;
      c[2] = -(farEnd != 0 ? n.farVal : n.nearVal);
    }
  }
}

void drawVolume(const ViewState& state) {
  double corners[8][3];
  volumeCorners(state, corners);
  glColor3fv(kVolumeColour);
  glBegin(GL_LINES);
  for (int i = 0; i < 8; ++i) {
    for (int bit = 1; bit < 8; bit <<= 1) {
      if ((i & bit) != 0) continue;
      glVertex3d(corners[i][0], corners[i][1], corners[i][2]);
      glVertex3d(corners[i | bit][0], corners[i | bit][1], corners[i | bit][2]);
    }
  }
  glEnd();
}

// The six faces of the view volume as planes of the eye's space, each
// keeping what the projection puts inside: wc + c >= 0 and wc - c >= 0.
void clipToVolume(const ViewState& state) {
  double p[16];
  projectionMatrix(state, p);
  for (int axis = 0; axis < 3; ++axis) {
    for (int side = 0; side < 2; ++side) {
      const double sign = side == 0 ? 1.0 : -1.0;
      double plane[4];
      for (int column = 0; column < 4; ++column) plane[column] = p[4 * column + 3] + sign * p[4 * column + axis];
      glClipPlane(static_cast<GLenum>(GL_CLIP_PLANE0 + 2 * axis + side), plane);
      glEnable(static_cast<GLenum>(GL_CLIP_PLANE0 + 2 * axis + side));
    }
  }
}

}  // namespace

void drawFollowedMark() {
  const double* at = kNamedPoints[view.followed].at;
  glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
  glDisable(GL_DEPTH_TEST);  // over whatever is drawn there
  glColor3fv(kMarkColour);
  glBegin(GL_LINES);
  for (int axis = 0; axis < 3; ++axis) {
    double from[3] = {at[0], at[1], at[2]}, to[3] = {at[0], at[1], at[2]};
    from[axis] -= kMarkSize;
    to[axis] += kMarkSize;
    glVertex3d(from[0], from[1], from[2]);
    glVertex3d(to[0], to[1], to[2]);
  }
  glEnd();
  glPopAttrib();
}

void drawClipView(const float modelview[16]) {
  int width = 0, height = 0;
  if (!beginInset(&frameLayout.clipView, &width, &height)) return;
  const double from[3] = {kObserverEye[0] - kObserverTarget[0], kObserverEye[1] - kObserverTarget[1],
                          -(kObserverEye[2] - kObserverTarget[2])};
  const double length = std::sqrt(from[0] * from[0] + from[1] * from[1] + from[2] * from[2]);
  gluLookAt(kClipObserverTarget[0] + kClipObserverDistance * from[0] / length,
            kClipObserverTarget[1] + kClipObserverDistance * from[1] / length,
            kClipObserverTarget[2] + kClipObserverDistance * from[2] / length, kClipObserverTarget[0],
            kClipObserverTarget[1], kClipObserverTarget[2], 0.0, 0.0, -1.0);
  double morph[16];
  morphMatrix(view, view.clipMorph, morph);
  float morphAsFloats[16];
  for (int i = 0; i < 16; ++i) morphAsFloats[i] = static_cast<float>(morph[i]);
  glMultMatrixf(morphAsFloats);
  drawVolume(view);
  clipToVolume(view);
  glMultMatrixf(modelview);
  drawScene();
  for (int plane = 0; plane < kClipSides; ++plane) glDisable(static_cast<GLenum>(GL_CLIP_PLANE0 + plane));
  PointStages stages;
  followPoint(view, modelview, kNamedPoints[view.followed].at, &stages);
  if (stages.inside) drawFollowedMark();
  endInset(width, height);
}
