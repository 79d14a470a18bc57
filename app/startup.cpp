// The view state's one record, the window, the starting GL state and the
// callbacks' registration.
#include "app/startup.h"

#include "app/frame_layout.h"
#include "app/gl.h"
#include "app/platform.h"
#include "app/projection.h"
#include "app/view_link.h"
#include "app/view_state.h"
#include "app/window_identity.h"
#include "nav/change.h"
#include "nav/nav.h"
#include "scene/scene.h"

// The one view record that every part reads and changes; resetState puts it back to
// kStartViewState.
ViewState view = kStartViewState;
float savedModelview[16] = {};

void openWindow(int* argc, char** argv) {
  // The view option is taken from the command line first, before glutInit is handed argc and argv.
  takeViewOption(argc, argv);
  glutInit(argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
  glutInitWindowPosition(kWindowX, kWindowY);
  glutInitWindowSize(kWindowWidth, kWindowHeight);
  glutCreateWindow(kWindowTitle);
#ifdef VELMORA_X11
  // Only the X11 build sets the window's identity, and only once the window exists.
  setWindowIdentity();
#endif
}

namespace {

// The view and the exercises' targets taken from the command line, if any.
void startFromLink(const void*) {
  // The linked view is placed first, and the exercises start only if at least one target was
  // taken.
  placeLinkedView();
  const ViewLink* targets = nullptr;
  const int count = takenTargets(&targets);
  if (count > 0) startLinkedExercises(targets, count);
}

}  // namespace

void initGl() {
  glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
  glEnable(GL_DEPTH_TEST);
  placeScene();
  // Placing the linked view and its targets goes through makeChange, named "link", with no data,
  // after the scene has been placed.
  makeChange("link", startFromLink, nullptr);
}

void readModelview(float out[16]) { glGetFloatv(GL_MODELVIEW_MATRIX, out); }

void placeScene() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The modelview becomes the scene offset's translation alone.
  glTranslatef(view.sceneOffset.x, view.sceneOffset.y, view.sceneOffset.z);
}

void resetState() {
  // Each part's records go back to their start. The frame layout is emptied, so codeNumberAt finds
  // no number until the next frame lays them out again.
  view = kStartViewState;
  for (float& entry : savedModelview) entry = 0.0f;
  resetMoveRecording();
  resetMouse();
  resetCodeEdit();
  forgetLinkedView();
  resetPlatform();
  resetPractice();
  frameLayout = {};
  resetMenu();
}

void registerCallbacks() {
  glutDisplayFunc(drawFrame);
  glutKeyboardFunc(onKey);
  glutReshapeFunc(onReshape);
  // Drawing on idle as well as on display keeps frames coming without a redisplay being asked for.
  glutIdleFunc(drawFrame);
  glutSpecialFunc(onSpecialKey);
  registerMouse();
}
