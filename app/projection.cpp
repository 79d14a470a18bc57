// The viewport and the projection, perspective or orthographic, set from the
// window's size at each reshape and when O or o switches them, and the
// view's place in the window.
#include "app/projection.h"

#include <cmath>

#include "app/gl.h"
#include "app/platform.h"
#include "app/view_state.h"

bool projectionSound(const ProjectionNumbers& n, const char** problem) {
  for (const auto number : kProjectionOrder) {
    if (!std::isfinite(n.*number)) {
      *problem = "a number is not finite";
      return false;
    }
  }
  const struct {
    bool unsound;
    const char* why;
  } kChecks[] = {
      {!(n.fovy > 0.0 && n.fovy < 180.0), "fovy must lie between 0 and 180 degrees"},
      {!(n.zNear > 0.0), "zNear must be above 0"},
      {!(n.zFar > 0.0), "zFar must be above 0"},
      {!(n.zNear < n.zFar), "zNear must be below zFar"},
      {n.left == n.right, "left and right must differ"},
      {n.bottom == n.top, "bottom and top must differ"},
      {n.nearVal == n.farVal, "nearVal and farVal must differ"},
  };
  for (const auto& check : kChecks) {
    if (check.unsound) {
      *problem = check.why;
      return false;
    }
  }
  return true;
}

void applyProjection() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (view.usePerspective != 0) {
    // A width of 0 gives aspect 0, for which GLU multiplies nothing in.
    gluPerspective(view.projection.fovy, windowAspect(view), view.projection.zNear, view.projection.zFar);
  } else {
    const ProjectionNumbers& n = view.projection;
    glOrtho(n.left, n.right, n.bottom, n.top, n.nearVal, n.farVal);
  }
  glMatrixMode(GL_MODELVIEW);
}

void onReshape(int width, int height) {
  glViewport(0, 0, width, height);
  if (height == 0) {
    height = 1;
  }
  view.wholeWidth = view.windowWidth = static_cast<float>(width);
  view.windowHeight = static_cast<float>(height);
  if (!layOutView()) applyProjection();
}

bool layOutView() {
  const int whole = static_cast<int>(view.wholeWidth), height = static_cast<int>(view.windowHeight);
  const int column = platformTextColumn();
  const bool beside = view.showClip != 0 && column > 0 && whole - column >= height;
  const int width = beside ? whole - column : whole;
  if (static_cast<float>(width) == view.windowWidth) return false;
  view.windowWidth = static_cast<float>(width);
  glViewport(0, 0, width, height);  // beside or back from it: the height is the window's, at least 1
  applyProjection();
  return true;
}

void toggleProjection() {
  toggleFlag(view.usePerspective);
  applyProjection();
}
