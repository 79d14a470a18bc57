// Past the eye: the projection as a matrix, a point of the scene followed
// through every stage to its pixel, and the matrix that morphs the eye's
// space into normalized device coordinates.
#pragma once

#include "app/view_state.h"

// The projection matrix the view's projection call makes (gluPerspective
// with the window's aspect, or glOrtho), column-major; the identity where
// the window has no width, as GLU leaves it.
void projectionMatrix(const ViewState& state, double out[16]);

// The clip-space inequalities -wc <= c <= wc a point may fail, in this order.
enum ClipSide { kLeftOfVolume, kRightOfVolume, kBelowVolume, kAboveVolume, kNearerThanVolume, kFartherThanVolume };
constexpr int kClipSides = 6;

// One point of the scene at every stage: the object's point v (w 1), the
// eye's M v, the clip's P M v, the normalized device point (P M v) / wc and
// the window's (x, y) in pixels from the bottom left with the depth in 0 to
// 1, as GL's default viewport and depth range make them.
struct PointStages {
  double object[4], eye[4], clip[4];
  double ndc[3], window[3];  // only where `inside`
  bool fails[kClipSides];    // the inequalities it fails
  bool behind;               // wc <= 0: behind the eye, never divided
  bool inside;
};
void followPoint(const ViewState& state, const float modelview[16], const double object[3], PointStages* out);

// The morph of the inset at t (0 to 1): (1 - t) S + t P, column-major,
// where S carries the eye's space into the inset's frame: a quarter of its
// size, the eye's depth along +z as the normalized device coordinates' is.
constexpr double kEyeSpaceScale = 0.25;
void morphMatrix(const ViewState& state, double t, double out[16]);
