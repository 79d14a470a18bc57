// The mouse's callbacks: a left drag orbits, a middle or Shift+left drag
// pans, a wheel notch moves nearer or farther, and over a number of the code
// each changes that number, over the inset of normalized device coordinates
// its t; a click that moves nothing picks the point followed there; and the
// page's pinch, in wheel notches.
#include <cctype>
#include <cmath>

#include "app/frame_layout.h"
#include "app/gl.h"
#include "app/projection.h"
#include "app/view_state.h"
#include "nav/change.h"
#include "nav/commands.h"
#include "nav/nav.h"

namespace {

enum class DragKind { none, orbit, pan, number, morph };

// The drag under way: which button holds it, where the pointer was last, and
// for a pinch the scene origin's depth at the press and the steps made since.
struct Drag {
  DragKind kind;
  int button;
  int x, y;
  const char* name;
  double depth;  // or for a drag on the inset of t, t at the press
  int pinchSteps;
  bool moved;  // a step of it has run: no click
};

constexpr Drag kNoDrag = {DragKind::none, 0, 0, 0, "", 0.0, 0, false};
Drag drag = kNoDrag;

// One step of a drag: the pixels moved in a viewport of its size.
struct DragStep {
  DragKind kind;
  int dx, dy;  // window pixels, y down
  int width, height;
};

// Scene units per pixel at the depth of the scene origin. In perspective an
// origin at or behind the eye is taken at the near plane, so the step stays
// finite and of the same sign.
void panUnitsPerPixel(int width, int height, double* perX, double* perY) {
  if (view.usePerspective != 0) {
    const double depth = std::fmax(-static_cast<double>(view.sceneOffset.z), view.projection.zNear);
    const double halfFov = view.projection.fovy * 0.5 * kRadiansPerDegree;
    *perX = *perY = 2.0 * depth * std::tan(halfFov) / height;
  } else {
    *perX = (view.projection.right - view.projection.left) / width;
    *perY = (view.projection.top - view.projection.bottom) / height;
  }
}

void moveByDrag(const void* what) {
  const DragStep& step = *static_cast<const DragStep*>(what);
  if (step.kind == DragKind::orbit) {
    // As the arrow keys: right turns like Right about the eye's y axis, down like Down about its x axis.
    const double degreesPerPixel = kDragTurnPerHeight / step.height;
    orbitBy(static_cast<float>(step.dy * degreesPerPixel), static_cast<float>(step.dx * degreesPerPixel));
  } else {
    double perX = 0.0, perY = 0.0;
    panUnitsPerPixel(step.width, step.height, &perX, &perY);
    panBy(step.dx * perX, -step.dy * perY);
  }
}

// A wheel notch runs the nearer command (away from the user) or the farther
// one, named by its row's label: "wheel, nearer (P)".
void wheelNotch(bool away) {
  const Command& command = dollyCommand(away);
  const char* label = commandLabel(command, false);
  makeCommandChange(causeOf("wheel, %c%s", std::tolower(static_cast<unsigned char>(label[0])), label + 1), command,
                    kDragStep);
}

// The scene origin's distance in front of the eye, the modelview's last column
// being where the origin lies in eye space; a pinch takes at least one step's.
double pinchDepth() {
  float modelview[16];
  readModelview(modelview);
  return std::fmax(-static_cast<double>(modelview[14]), kMoveStep);
}

// The code's number under window pixel (x, y) as the last frame laid it out, -1 for none.
int codeNumberUnder(int x, int y) { return view.showCode != 0 ? codeNumberAt(frameLayout, x, y) : -1; }

// Whether window pixel (x, y) is on the inset of normalized device coordinates, as the last frame laid it out.
bool onClipInset(int x, int y) { return view.showClip != 0 && boxHolds(frameLayout.clipView, x, y); }

}  // namespace

void mouseButton(int button, int state, bool shift, int x, int y) {
  const int number = codeNumberUnder(x, y);
  if ((button == kWheelAwayButton || button == kWheelTowardsButton) && state == GLUT_DOWN) {
    if (number >= 0) {
      stepCodeNumber(number, button == kWheelAwayButton ? 1 : -1);
    } else if (onClipInset(x, y)) {
      stepClipMorph(button == kWheelAwayButton ? 1 : -1);
    } else {
      wheelNotch(button == kWheelAwayButton);
    }
    return;
  }
  if (state == GLUT_UP && drag.kind != DragKind::none && button == drag.button) {
    if (drag.kind == DragKind::number) releaseCodeNumber();
    const bool click = drag.kind == DragKind::orbit && !drag.moved;
    drag.kind = DragKind::none;
    endMoveGroup();
    if (click && view.showClip != 0) followNamedPoint(namedPointAt(x, y));
    return;
  }
  if (state != GLUT_DOWN || drag.kind != DragKind::none) return;
  if (button == GLUT_LEFT_BUTTON && !shift && number >= 0) {
    drag = {DragKind::number, button, x, y, "", 0.0, 0, false};
    pointAtCodeNumber(number);
    pressCodeNumber(number);
    return;
  }
  if (button == GLUT_LEFT_BUTTON && !shift && onClipInset(x, y)) {
    drag = {DragKind::morph, button, x, y, "", view.clipMorph, 0, false};
    return;
  }
  if (button == GLUT_LEFT_BUTTON) {
    drag = shift ? Drag{DragKind::pan, button, x, y, "Shift+left drag, pan", 0.0, 0, false}
                 : Drag{DragKind::orbit, button, x, y, "left drag, orbit", 0.0, 0, false};
  } else if (button == GLUT_MIDDLE_BUTTON) {
    drag = {DragKind::pan, button, x, y, "middle drag, pan", 0.0, 0, false};
  }
  if (drag.kind == DragKind::none) return;
  drag.depth = pinchDepth();
  beginMoveGroup();
}

void pinchTo(double scale) {
  if (drag.kind == DragKind::none || !std::isfinite(scale) || scale <= 0.0) return;
  // Half a step rounds up, towards the nearer.
  const double steps = std::floor((drag.depth - drag.depth / scale) / kMoveStep + 0.5);
  const int wanted = static_cast<int>(std::fmax(-kPinchStepsMax, std::fmin(kPinchStepsMax, steps)));
  for (; drag.pinchSteps < wanted; ++drag.pinchSteps) wheelNotch(true);
  for (; drag.pinchSteps > wanted; --drag.pinchSteps) wheelNotch(false);
}

void onMouseButton(int button, int state, int x, int y) {
  const bool shift = button == GLUT_LEFT_BUTTON && (glutGetModifiers() & GLUT_ACTIVE_SHIFT) != 0;
  mouseButton(button, state, shift, x, y);
}

void onMouseDrag(int x, int y) {
  if (drag.kind == DragKind::none) return;
  if (drag.kind == DragKind::number) {
    dragCodeNumber(x - drag.x);  // from the press, so the value is where the pointer is
    return;
  }
  if (drag.kind == DragKind::morph) {
    setClipMorph(drag.depth + (x - drag.x) * kMorphPerPixel);
    return;
  }
  GLint viewport[4] = {0, 0, 0, 0};  // the window's size in pixels; 0 while it has no height
  glGetIntegerv(GL_VIEWPORT, viewport);
  const DragStep step = {drag.kind, x - drag.x, y - drag.y, viewport[2], viewport[3]};
  drag.x = x;
  drag.y = y;
  if (step.width <= 0 || step.height <= 0 || (step.dx == 0 && step.dy == 0)) return;
  drag.moved = true;
  makeChange(drag.name, moveByDrag, &step, kDragStep);
}

void onMousePassive(int x, int y) {
  if (drag.kind == DragKind::none) pointAtCodeNumber(codeNumberUnder(x, y));
}

void resetMouse() { drag = kNoDrag; }

void registerMouse() {
  glutMouseFunc(onMouseButton);
  glutMotionFunc(onMouseDrag);
  glutPassiveMotionFunc(onMousePassive);
  registerMenu();
}
