// The GL tests' harness: a real GL context on the test's X server, matrices
// and pixels read back, and the glm oracle they are held to.
#include "tests/gl_harness.h"

#include <GL/freeglut.h>

#include <unistd.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>
#include <sstream>

#include "app/projection.h"
#include "app/startup.h"
#include "app/view_state.h"
#include "nav/nav.h"
#include "scene/scene.h"
#include "tests/crash_report.h"
#include "tools/events.h"
#include "tools/xdrive.h"

namespace {
// main asks the toolkit for this size on both sides, waits for it and ends with status 1 if the
// window never reaches it, so every test starts in a window of known size.
constexpr int kHarnessWindowSize = 800;  // room for every viewport a test sets
// Registered as the display callback, so the event pumping in main draws nothing; frames come only
// from the tests' own drawFrame calls.
void noDisplay() {}

// snprintf cuts a suite and test name longer than 255 characters; failExitInTest only looks at the
// first byte.
char runningTest[256] = "";  // the test under way, empty between tests

// Names the running test in a crash report and for an exit in mid-test.
class TestContext : public testing::EmptyTestEventListener {
  // Gives "Suite.Name", e.g. "Navigation.DragGuards"; the name goes through "%s" so a '%' in it is
  // not read as a format.
  void OnTestStart(const testing::TestInfo& test) override {
    std::snprintf(runningTest, sizeof runningTest, "%s.%s", test.test_suite_name(), test.name());
    setCrashContext("%s", runningTest);
  }
  // Clearing the first byte lets the exit after RUN_ALL_TESTS returns pass through failExitInTest
  // untouched.
  void OnTestEnd(const testing::TestInfo&) override { runningTest[0] = '\0'; }
};

// The program ends itself with exit(0) from a key callback. Inside a test that
// would end the process with status 0 and pass for the runner, so it fails here.
void failExitInTest() {
  if (runningTest[0] == '\0') return;
  std::fprintf(stderr, "\n[  FAILED  ] %s: the process called exit() in the middle of the test\n", runningTest);
  std::fflush(stderr);
  // _exit and not exit, since calling exit again from inside an atexit handler is undefined;
  // status 1 makes the runner see a failure.
  _exit(1);
}
}  // namespace

// Each channel is widened to int for %d; the longest result, "(255, 255, 255)", is 15 characters,
// well within 32.
std::string describe(Rgb c) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d, %d, %d)", c.r, c.g, c.b);
  return text;
}

// Rows are packed with no padding and row 0 is the bottom row, as drawAndRead reads them: in a
// 500-wide image (2, 1) starts at byte 3 * (500 + 2) = 1506. x and y must lie inside the image, as
// contains checks.
Rgb Image::at(int x, int y) const {
  const std::size_t i =
      3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

// Checks every pixel for an exact match; an empty image gives 0.
int Image::count(Rgb c) const {
  int n = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) n += (at(x, y) == c) ? 1 : 0;
  return n;
}

// The state reset comes first, then GL set-up, then the reshape, so the reshape sees the fresh
// state; a height of 0 is allowed and used.
void resetViewer(int width, int height) {
  resetState();
  initGl();
  onReshape(width, height);
}

// glFinish waits for the frame's commands to end before the read; the back buffer is read with no
// swap, so the pixels are the ones just drawn.
Image drawAndRead() {
  drawFrame();
  glFinish();
  Image image;
  image.width = static_cast<int>(view.wholeWidth);
  image.height = static_cast<int>(view.windowHeight);
  image.rgb.resize(3 * static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  glReadBuffer(GL_BACK);
  // With the default alignment of 4, a row of 3 x width bytes is padded: 301 pixels make 903
  // bytes, padded to 904. That would overrun the buffer and shift every row that at indexes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
  return image;
}

std::string savePng(const Image& image, const std::string& name) {
  // The name is used as given, under the build's artifact folder.
  const std::string path = std::string(VELMORA_ARTIFACT_DIR) + "/" + name + ".png";
  Picture picture;  // top down, as a PNG holds it
  picture.width = image.width;
  picture.height = image.height;
  const std::size_t row = 3 * static_cast<std::size_t>(image.width);
  // GL rows run bottom up and a PNG's top down, so rows are copied last first: in a 500-high
  // image, row 499 becomes the picture's row 0.
  for (int y = image.height - 1; y >= 0; --y) {
    const auto first = image.rgb.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y));
    picture.rgb.insert(picture.rgb.end(), first, first + static_cast<std::ptrdiff_t>(row));
  }
  writePng(picture, path);
  return path;
}

bool colourNear(const Image& image, glm::dvec2 p, Rgb c, int radius) {
  // floor, not truncation, so -0.5 falls to pixel -1 and not 0. The search square is (2 x radius +
  // 1) pixels a side, pixels outside the image are skipped, and a radius of 0 checks the one
  // pixel.
  const int cx = static_cast<int>(std::floor(p.x)), cy = static_cast<int>(std::floor(p.y));
  for (int y = cy - radius; y <= cy + radius; ++y)
    for (int x = cx - radius; x <= cx + radius; ++x)
      if (image.contains(x, y) && image.at(x, y) == c) return true;
  return false;
}

// GL gives 16 floats in column-major order; m[i] goes to column i / 4, row i % 4, as glm indexes
// [column][row], so m[12..14], the translation, lands in out[3]. Precision stays that of float.
glm::dmat4 readMatrix(GLenum which) {
  GLfloat m[16];
  glGetFloatv(which, m);
  glm::dmat4 out;
  for (int i = 0; i < 16; ++i) out[i / 4][i % 4] = static_cast<double>(m[i]);
  return out;
}

GLint readInt(GLenum which) {
  GLint value = 0;
  glGetIntegerv(which, &value);
  return value;
}

// The perspective divide, then NDC -1..1 mapped onto 0..width and 0..height, y up like Image: NDC
// (0, 0) in 500 x 500 is (250, 250). A point with clip w of 0 gives non-finite results.
glm::dvec2 toWindow(const glm::dmat4& projection, const glm::dmat4& modelview, glm::dvec3 p, int width, int height) {
  const glm::dvec4 clip = projection * modelview * glm::dvec4(p, 1.0);
  const glm::dvec3 ndc = glm::dvec3(clip) / clip.w;
  return {(ndc.x + 1.0) * 0.5 * width, (ndc.y + 1.0) * 0.5 * height};
}

// A 45 degree vertical field, near 0.1 and far 50; a height of 0 divides by zero.
glm::dmat4 oraclePerspective(double width, double height) {
  return glm::perspective(glm::radians(45.0), width / height, 0.1, 50.0);
}

glm::dmat4 oracleOrtho() { return glm::ortho(-3.0, 3.0, -3.0, 3.0, -10.0, 10.0); }

// The same start as Oracle's default modelview and its origin (0, 0, -6).
glm::dmat4 oracleStartModelview() { return glm::translate(glm::dmat4(1.0), glm::dvec3(0.0, 0.0, -6.0)); }

// The largest entry-wise gap; 0 only where the matrices agree exactly, which the tests use for
// bit-for-bit checks.
double maxDiff(const glm::dmat4& a, const glm::dmat4& b) {
  double d = 0.0;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) d = std::fmax(d, std::fabs(a[c][r] - b[c][r]));
  return d;
}

// The title is the first line that starts with "Last move: " (11 characters). The product is every
// line after it up to the first empty one, each stripped of its leading spaces and joined with one
// space, while widest measures the lines before stripping. No title line leaves the move empty.
ShownMove readShownMove() {
  float modelview[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  ViewText text;
  formatViewText(view, modelview, &text);
  ShownMove move;
  int i = 0;
  while (i < kViewTextLines && std::strncmp(text.lines[i], "Last move: ", 11) != 0) ++i;
  if (i < kViewTextLines) move.title = text.lines[i];
  for (++i; i < kViewTextLines && text.lines[i][0] != '\0'; ++i) {
    const std::string line = text.lines[i];
    move.widest = std::max(move.widest, static_cast<int>(line.size()));
    move.product += (move.product.empty() ? "" : " ") + line.substr(line.find_first_not_of(' '));
  }
  return move;
}

// Reads e.g. "M = T(0, 0, 0.1) Rx(5) M Ry(-5)": factors before M build left and those after build
// right, so the result is left x before x right. With no M the product stands alone.
bool applyProduct(const std::string& product, const glm::dmat4& before, glm::dmat4* made) {
  if (product.rfind("M = ", 0) != 0) return false;
  glm::dmat4 left(1.0), right(1.0);
  bool old = false;
  for (const char* at = product.c_str() + 4; *at != '\0';) {
    double x = 0, y = 0, z = 0;
    char axis[2] = "";
    int used = 0;
    glm::dmat4 factor(1.0);
    // A second M matches no branch, leaves used at 0 and so fails the whole product.
    if (*at == 'M' && !old) {
      old = true;
      used = 1;
    } else if (std::sscanf(at, "T(%lf, %lf, %lf)%n", &x, &y, &z, &used) == 3) {
      factor = glm::translate(factor, {x, y, z});
    } else if (std::sscanf(at, "R%1[xyz](%lf)%n", axis, &x, &used) == 2) {
      factor = glm::rotate(factor, glm::radians(x), {axis[0] == 'x', axis[0] == 'y', axis[0] == 'z'});
    }
    // %n only fills used once the whole pattern is matched: "T(1, 2, 3" with no closing bracket
    // still returns 3 but leaves used 0, so it is refused.
    if (used == 0) return false;
    (old ? right : left) *= factor;
    at += used;
    if (*at == ' ' && at[1] != ' ')
      ++at;
    else if (*at != '\0')
      return false;  // factors are separated by one space
  }
  *made = old ? left * before * right : left;
  return true;
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Death tests re-run this binary rather than fork a process that holds GL threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();  // listing needs no display
  // A death test's child is expected to exit; anywhere else an exit is a failure.
  if (GTEST_FLAG_GET(internal_run_death_test).empty()) std::atexit(failExitInTest);
  // Holding a connection of our own keeps the server from resetting under the toolkit's.
  if (xDisplay() == nullptr) {
    std::fprintf(stderr, "no X server answered on display '%s'\n", std::getenv("DISPLAY"));
    return 1;
  }
  // argc and argv go to the toolkit, which can take its own options from them.
  openWindow(&argc, argv);
  registerMouse();  // the menu, whose labels the tests read
  glutDisplayFunc(noDisplay);
  // The reshape is only a request; the new size arrives through events, so the loop below pumps
  // them every millisecond for up to 60 seconds.
  glutReshapeWindow(kHarnessWindowSize, kHarnessWindowSize);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((glutGet(GLUT_WINDOW_WIDTH) != kHarnessWindowSize || glutGet(GLUT_WINDOW_HEIGHT) != kHarnessWindowSize) &&
         std::chrono::steady_clock::now() < deadline) {
    glutMainLoopEvent();
    usleep(1000);
  }
  // Checked again because the loop also ends at the deadline.
  if (glutGet(GLUT_WINDOW_WIDTH) != kHarnessWindowSize || glutGet(GLUT_WINDOW_HEIGHT) != kHarnessWindowSize) {
    std::fprintf(stderr, "the test window did not grow to %d x %d\n", kHarnessWindowSize, kHarnessWindowSize);
    return 1;
  }
  drawFrame();  // the drawable takes its new size on the first frame after a resize
  // glGetString needs the window's current context, which openWindow made; the text goes both to
  // stdout and into the crash report.
  const std::string renderer = std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + ", OpenGL " +
                               reinterpret_cast<const char*>(glGetString(GL_VERSION));
  std::printf("renderer: %s\n", renderer.c_str());
  installCrashReport(renderer);
  // googletest takes ownership of an appended listener and deletes it.
  testing::UnitTest::GetInstance()->listeners().Append(new TestContext);
  return RUN_ALL_TESTS();
}

// GLUT's arrow codes are non-zero, so 0 serves as "not an arrow" in the callers' if conditions.
int arrowFor(char c) {
  switch (c) {
    case '<': return GLUT_KEY_LEFT;
    case '>': return GLUT_KEY_RIGHT;
    case '^': return GLUT_KEY_UP;
    case '_': return GLUT_KEY_DOWN;
    default: return 0;
  }
}

void Oracle::press(char c) {
  const glm::dmat4 id(1.0);
  // One key step is 0.1 units or 5 degrees.
  const double step = 0.1, turn = glm::radians(5.0);
  if (const int arrow = arrowFor(c)) {
    const glm::dvec3 axis =
        (arrow == GLUT_KEY_UP || arrow == GLUT_KEY_DOWN) ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    const double sign = (arrow == GLUT_KEY_RIGHT || arrow == GLUT_KEY_DOWN) ? 1.0 : -1.0;
    // Pan: right moves the scene +0.1 in eye x, left -0.1, up +0.1 in eye y, down -0.1; origin
    // follows, so it stays the scene origin's eye position.
    if (pan) {
      const glm::dvec3 d =
          sign * step * (arrow == GLUT_KEY_UP || arrow == GLUT_KEY_DOWN ? glm::dvec3(0, -1, 0) : glm::dvec3(1, 0, 0));
      eyeMove(glm::translate(id, d));
      origin += d;
    } else {
      // Orbit: a turn about an eye-space axis through the scene origin, applied on the eye side of
      // the matrix; origin is a fixed point of that turn, so it does not change.
      eyeMove(glm::translate(id, origin) * glm::rotate(id, sign * turn, axis) * glm::translate(id, -origin));
    }
    return;
  }
  switch (c) {
    case 'm':
    case 'M': pan = !pan; break;
    case 'P':
      // P brings the scene 0.1 nearer: from the start, origin.z goes from -6 to -5.9, and 60 P
      // reach the eye.
      eyeMove(glm::translate(id, {0, 0, step}));
      origin.z += step;
      break;
    case 'p':
      eyeMove(glm::translate(id, {0, 0, -step}));
      origin.z -= step;
      break;
    case 'X':
    // The turn is applied on the scene side, about the model's own axes, so the matrix's
    // translation and origin stay as they are.
    case 'x': modelview = glm::rotate(modelview, (c == 'X' ? 1 : -1) * turn, {1, 0, 0}); break;
    case 'Y':
    case 'y': modelview = glm::rotate(modelview, (c == 'Y' ? 1 : -1) * turn, {0, 1, 0}); break;
    case 'Z':
    case 'z': modelview = glm::rotate(modelview, (c == 'Z' ? 1 : -1) * turn, {0, 0, 1}); break;
    default: break;  // '1', '2', 'E', 'O': nothing that moves the view
  }
}

// A character above 127 goes through unsigned char so the key code is not negative; the program
// takes each key before the oracle does.
void pressAll(const std::string& keys, Oracle* oracle) {
  for (char c : keys) {
    if (const int arrow = arrowFor(c)) {
      onSpecialKey(arrow, 0, 0);
    } else {
      onKey(static_cast<unsigned char>(c), 0, 0);
    }
    if (oracle) oracle->press(c);
  }
}

// 1e-4 allows for GL's float matrix against the double oracle. sceneOffset is held both to the
// oracle and to the matrix's translation column, where the scene origin lands. glGetError also
// clears the error it reports.
void expectViewMatches(const Oracle& oracle, const std::string& what) {
  const glm::dmat4 mv = readMatrix(GL_MODELVIEW_MATRIX);
  EXPECT_LT(maxDiff(mv, oracle.modelview), 1e-4) << what;
  const glm::dvec3 offset(view.sceneOffset.x, view.sceneOffset.y, view.sceneOffset.z);
  EXPECT_LT(glm::length(offset - oracle.origin), 1e-5) << what << ": sceneOffset off the oracle's origin";
  EXPECT_LT(glm::length(offset - glm::dvec3(mv[3])), 1e-4) << what << ": sceneOffset off the matrix's translation";
  EXPECT_EQ(readInt(GL_MATRIX_MODE), GL_MODELVIEW) << what;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << what;
}

// menuEvent(259) gives "menu 259".
std::string menuEvent(int value) { return "menu " + std::to_string(value); }

// *bad is set before each attempt, so on false it holds the failing event. An empty string gives
// no events and true, and a trailing ';' adds none, but ";;" hands applyEvent an empty event.
bool applyEvents(const std::string& events, std::string* bad) {
  std::istringstream stream(events);
  for (std::string event; std::getline(stream, event, ';');) {
    *bad = event;
    if (!applyEvent(event.c_str())) return false;
  }
  return true;
}

// Only the first used rows are kept, each read up to its terminating zero; count comes from
// formatPracticeText.
PracticeShown readPractice() {
  float modelview[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  char lines[kPracticeLines][kViewTextColumns];
  PracticeShown shown;
  const int used = formatPracticeText(view, modelview, lines, &shown.count);
  shown.lines.assign(lines, lines + used);
  return shown;
}

std::string codeProblem() {
  float mv[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  ViewCode code;
  viewCodeOf(view, mv, &code);
  // The numbers are indexed by the kCode constants: eye, centre, up, translation and angles each
  // take three in a row.
  const double* n = code.numbers;
  const glm::dmat4 modelview = readMatrix(GL_MODELVIEW_MATRIX), projection = readMatrix(GL_PROJECTION_MATRIX);
  const glm::dvec3 eye(n[kCodeEyeX], n[kCodeEyeX + 1], n[kCodeEyeX + 2]),
      centre(n[kCodeCenterX], n[kCodeCenterX + 1], n[kCodeCenterX + 2]),
      up(n[kCodeUpX], n[kCodeUpX + 1], n[kCodeUpX + 2]),
      move(n[kCodeTranslateX], n[kCodeTranslateX + 1], n[kCodeTranslateX + 2]);
  // At least 1e-4, growing with the view's size: an eye 20 units out allows 2e-3.
  const double tolerance = 1e-4 * std::fmax(1.0, std::fmax(glm::length(eye), glm::length(move)));

  glMatrixMode(GL_MODELVIEW);
  // Both forms are built on a pushed matrix and popped, leaving the view's modelview as it was.
  glPushMatrix();
  glLoadIdentity();
  gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, up.x, up.y, up.z);
  const glm::dmat4 lookAtGl = readMatrix(GL_MODELVIEW_MATRIX);
  glLoadIdentity();
  glTranslatef(static_cast<float>(move.x), static_cast<float>(move.y), static_cast<float>(move.z));
  // Translation, then x, y and z turns in that order, the order the glm form below is held to.
  for (int i = 0; i < 3; ++i)
    glRotatef(static_cast<float>(n[kCodeAngleX + i]), i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f);
  const glm::dmat4 turnsGl = readMatrix(GL_MODELVIEW_MATRIX);
  glPopMatrix();
  const bool perspective = view.usePerspective != 0;
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  if (perspective) {
    gluPerspective(n[kCodeFovy], n[kCodeAspect], n[kCodeZNear], n[kCodeZFar]);
  } else {
    glOrtho(n[kCodeLeft], n[kCodeRight], n[kCodeBottom], n[kCodeTop], n[kCodeNearVal], n[kCodeFarVal]);
  }
  const glm::dmat4 projectionGl = readMatrix(GL_PROJECTION_MATRIX);
  glPopMatrix();
  // The mode goes back to modelview, which expectViewMatches requires.
  glMatrixMode(GL_MODELVIEW);

  const glm::dmat4 turns = glm::translate(glm::dmat4(1.0), move) * glm::eulerAngleXYZ(glm::radians(n[kCodeAngleX]),
                                                                                      glm::radians(n[kCodeAngleX + 1]),
                                                                                      glm::radians(n[kCodeAngleX + 2]));
  std::ostringstream why;
  if (maxDiff(lookAtGl, modelview) > tolerance)
    why << "gluLookAt's matrix is " << maxDiff(lookAtGl, modelview) << " off; ";
  if (maxDiff(glm::lookAt(eye, centre, up), modelview) > tolerance) why << "glm's lookAt disagrees; ";
  if (maxDiff(turnsGl, modelview) > tolerance) why << "glTranslatef and glRotatef's matrix is off; ";
  if (maxDiff(turns, modelview) > tolerance) why << "glm's translate and eulerAngleXYZ disagree; ";
  // Both matrices come from float GL calls with the same numbers, so they must agree almost
  // exactly.
  if (maxDiff(projectionGl, projection) > 1e-6) why << "the projection's call makes another matrix; ";
  // GL takes the numbers as floats: so does the oracle, or a near and far close together would part.
  const auto f = [n](int i) { return static_cast<double>(static_cast<float>(n[i])); };
  const double aspect = static_cast<double>(view.windowWidth) / view.windowHeight;
  const glm::dmat4 oracle =
      perspective
          ? glm::perspective(glm::radians(f(kCodeFovy)), aspect, f(kCodeZNear), f(kCodeZFar))
          : glm::ortho(f(kCodeLeft), f(kCodeRight), f(kCodeBottom), f(kCodeTop), f(kCodeNearVal), f(kCodeFarVal));
  // The tolerance is relative to the largest entry, at least 1: a 45 degree perspective's entries
  // near 2.4 allow about 2.4e-5.
  double largest = 1.0;
  for (int i = 0; i < 16; ++i) largest = std::fmax(largest, std::fabs(oracle[i / 4][i % 4]));
  // Skipped where the aspect is not positive, e.g. a window with no width.
  if (aspect > 0.0 && maxDiff(oracle, projection) > 1e-5 * largest) {
    why << "glm's projection is " << maxDiff(oracle, projection) << " off (";
    // Lists the leading numbers, the projection's own, for the message.
    for (int i = 0; i < kCodeZNear + 1 || (i < kCodeEyeX && !perspective); ++i) why << n[i] << " ";
    why << "); ";
  }
  // Unless they stand as set: the eye, the axis's point at the origin's depth and the screen's up.
  const glm::dmat4 inverse = glm::inverse(modelview);
  // The eye, the viewing direction and the screen's up, taken back into scene space. The centre
  // should lie along the view at the scene origin's depth, or 1 unit ahead when that depth is
  // below kCentreNearest: at the start, depth 6, eye (0, 0, 6), centre (0, 0, 0).
  const double depth = -modelview[3][2];
  const glm::dvec3 eyeOracle(inverse * glm::dvec4(0, 0, 0, 1)), ahead(inverse * glm::dvec4(0, 0, -1, 0)),
      upOracle(inverse * glm::dvec4(0, 1, 0, 0));
  // Typed numbers stand only while the modelview is byte for byte the one they were held with.
  const bool held = view.code.held && std::memcmp(view.code.modelview, mv, sizeof mv) == 0;
  if (!held && (glm::length(eye - eyeOracle) > tolerance ||
                glm::length(centre - (eyeOracle + ahead * (depth >= kCentreNearest ? depth : 1.0))) > tolerance ||
                glm::length(up - upOracle) > 1e-4)) {
    why << "the look-at numbers are not the view's eye, centre and up; ";
  }
  // Locked when the y turn is within about 0.0006 degrees of +-90; unless held, the z turn must
  // then be exactly 0.
  const bool locked = std::fabs(std::cos(glm::radians(n[kCodeAngleX + 1]))) < 1e-5;
  if (locked != code.gimbalLock || (locked && !held && n[kCodeAngleX + 2] != 0.0)) why << "gimbal lock not as said; ";
  CodeText text;
  formatCodeText(view, mv, &text);
  for (int i = 0; i < kCodeNumbers; ++i) {
    const CodePlace& place = text.places[i];
    const bool shown = place.line >= 0;
    // Three.js's camera has no turns form.
    const bool modelviewShown = i >= kCodeEyeX && (view.codeForm != kCodeAsThree || i < kCodeTranslateX);
    // A modelview number must show, except from the translation on in the Three.js form; a
    // projection number shows only for the projection in use.
    if (shown != (modelviewShown || (i < kCodeEyeX && perspective == (i < kCodeLeft))))
      why << "number " << i << " shown or not; ";
    if (!shown) continue;
    const std::string word(text.lines[place.line] + place.column, static_cast<std::size_t>(place.length));
    // Rejects a negative zero such as "-0.000", whose characters are all '-', '0' or '.'.
    if (word.rfind("-0.000", 0) == 0 && word.find_first_not_of("-0.") == std::string::npos) why << "a -0.000; ";
    // The text must be within half of its third decimal: 1.23456 shown as "1.235" is 0.00044 off
    // and passes. The tiny relative term covers large values.
    if (std::fabs(std::strtod(word.c_str(), nullptr) - n[i]) > 5.0001e-4 + 1e-15 * std::fabs(n[i]))
      why << "number " << i << " shows as " << word << "; ";
  }
  // Empty when every check passes.
  return why.str();
}
