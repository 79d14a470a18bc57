// Viewport and projection, kept in step with the window and the projection mode.
#pragma once

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;
constexpr double kDegreesPerRadian = 180.0 / kPi;

// Perspective: vertical field of view in degrees, near and far planes.
constexpr double kFieldOfView = 45.0;
constexpr double kPerspectiveNear = 0.1;
constexpr double kPerspectiveFar = 50.0;

// Orthographic: a fixed 6 x 6 box, whatever the window's aspect ratio.
constexpr double kOrthoHalfSize = 3.0;
constexpr double kOrthoNear = -10.0;
constexpr double kOrthoFar = 10.0;

// The projection's numbers as its calls take them: gluPerspective's fovy
// (degrees), zNear and zFar, and glOrtho's six; each projection keeps its own
// while the other is in use. The aspect is the window's, never one of them.
struct ProjectionNumbers {
  double fovy, zNear, zFar;
  double left, right, bottom, top, nearVal, farVal;
};
// The nine in their calls' order, gluPerspective's then glOrtho's: the order
// the code display and a link's text write them in.
constexpr int kProjectionNumbers = 9;
constexpr double ProjectionNumbers::*kProjectionOrder[kProjectionNumbers] = {
    &ProjectionNumbers::fovy, &ProjectionNumbers::zNear,   &ProjectionNumbers::zFar,
    &ProjectionNumbers::left, &ProjectionNumbers::right,   &ProjectionNumbers::bottom,
    &ProjectionNumbers::top,  &ProjectionNumbers::nearVal, &ProjectionNumbers::farVal};
constexpr ProjectionNumbers kStartProjection = {kFieldOfView,    kPerspectiveNear, kPerspectiveFar,
                                                -kOrthoHalfSize, kOrthoHalfSize,   -kOrthoHalfSize,
                                                kOrthoHalfSize,  kOrthoNear,       kOrthoFar};
// Whether the numbers make a projection: fovy between 0 and 180, zNear above
// 0 and below zFar, left not right, bottom not top, nearVal not farVal, every
// number finite. If not, why in *problem.
bool projectionSound(const ProjectionNumbers& numbers, const char** problem);

// Rebuilds the projection matrix for the current mode, its numbers and the stored window size.
// Touches neither the viewport nor the modelview matrix; leaves GL_MODELVIEW current.
void applyProjection();

// Reshape callback: viewport as received, stored size with a height of 0 taken
// as 1; then the view laid out in it (layOutView).
void onReshape(int width, int height);

// Where the view lies in the window. While normalized device coordinates are
// shown, a platform that draws its text in the window (platformTextColumn)
// puts the text in a column at the window's right once the window is wide
// enough for a view at least as wide as tall beside it: the view, its
// viewport and the aspect the projection is made with are then the rest of
// the window, from its left edge. Otherwise the view is the whole window.
// Returns whether the view's width changed (and the projection with it).
bool layOutView();

// Flips between perspective and orthographic projection.
void toggleProjection();
