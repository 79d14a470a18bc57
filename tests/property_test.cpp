// Random key, mouse, menu and reshape sequences: after every event the GL state
// stays sound and sceneOffset stays where the modelview matrix puts the scene origin.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/projection.h"
#include "app/view_code.h"
#include "app/view_state.h"
#include "nav/nav.h"
#include "scene/scene.h"
#include "tests/crash_report.h"
#include "tests/gl_harness.h"

namespace {

constexpr int kSeeds = 20;
constexpr int kEventsPerSeed = 2000;
const char kBoundKeys[] = "12EeMmOoPpXxYyZz";
const int kSpecialCodes[] = {
    GLUT_KEY_LEFT, GLUT_KEY_UP, GLUT_KEY_RIGHT, GLUT_KEY_DOWN, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119};
// 1200 x 500 and 600 x 37 leave room for the text beside the view.
const int kSizes[][2] = {{0, 0},     {1, 1},     {0, 500},    {500, 0},  {4096, 4096},
                         {500, 500}, {800, 500}, {1200, 500}, {600, 37}, {37, 611}};
// Every menu entry but Quit, the submenu's turns and the two displays among them.
const int kMenuValues[] = {'M',
                           'O',
                           'E',
                           '1',
                           '2',
                           'P',
                           'p',
                           'X',
                           'x',
                           'Y',
                           'y',
                           'Z',
                           'z',
                           kMenuResetView,
                           kMenuShowMatrices,
                           kMenuShowEyeView,
                           kMenuShowCode,
                           kMenuShowClip,
                           kMenuCodeAsGl,
                           kMenuCodeAsGl + 1,
                           kMenuCodeAsGl + 2,
                           kMenuUndo,
                           kMenuExercise + 1,
                           kMenuExercise + 12,
                           kMenuNextExercise,
                           kMenuLeaveExercise,
                           kMenuAddToSet};

// Values typed into the code display's numbers: sound ones, edges and ones it must refuse.
const char* const kTypedValues[] = {"0",   "-0",  "1",     "-1",  "6",      "0.01",  "-3.5",   "45",
                                    "90",  "-90", "179.9", "180", "100000", "1e5",   "100001", "-1e6",
                                    "nan", "inf", "",      "2x",  "0x10",   "1e-30", " 12 ",   "-100000"};

int lastReshape[2] = {500, 500};  // the viewport every frame must leave as it found it

// The view as glm code, as Copy the code gives it, and the matrices GL has
// for it: compiled together at the end against the real glm, whose
// projection and view must be GL's.
struct GlmView {
  std::string what, program;
  glm::dmat4 projection, modelview;
  double reach;  // the eye's distance from the origin, at least 1: a float's rounding of the eye grows with it
};
std::vector<GlmView> glmViews;
constexpr int kGlmEvery = 97;           // events between the views kept
constexpr double kGlmReach = 1000.0;    // the eye farther from the origin than this is beyond a float's 1e-4
constexpr double kGlmTolerance = 1e-4;  // of each entry (the view's: times the reach), or of its size beyond 1

void keepGlmView(const std::string& what) {
  float modelview[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  const glm::dmat4 m = readMatrix(GL_MODELVIEW_MATRIX);
  // A window of no width has no view (GLU leaves the identity), and far off floats lose the view.
  const double reach = glm::length(glm::dvec3(glm::inverse(m)[3]));
  if (lastReshape[0] == 0 || reach > kGlmReach) return;
  ViewState glmState = view;
  glmState.codeForm = kCodeAsGlm;
  static char program[kCodeProgramSize];
  formatCodeProgram(glmState, modelview, program);
  glmViews.push_back({what, program, readMatrix(GL_PROJECTION_MATRIX), m, std::fmax(1.0, reach)});
}

// Every view kept, as one program that prints each view's projection and
// view, by lookAt and again by translate and rotate: compiled with the
// compiler that built this test and run. Empty if all is well.
std::string glmProblem() {
  const std::string dir = VELMORA_ARTIFACT_DIR, source = dir + "/glm_views.cpp", out = dir + "/glm_views.txt";
  std::string text =
      "#include <cstdio>\n#include <glm/glm.hpp>\n#include <glm/gtc/matrix_transform.hpp>\n"
      "static void report(const glm::mat4& m) {\n"
      "  for (int i = 0; i < 16; ++i) std::printf(\"%.9g \", double(m[i / 4][i % 4]));\n  std::printf(\"\\n\");\n}\n";
  for (std::size_t i = 0; i < glmViews.size(); ++i) {
    std::string program = glmViews[i].program;
    const std::size_t same = program.find("// the same view:");
    if (same == std::string::npos) return "no '// the same view:' in\n" + program;
    program.insert(same, "report(projection);\nreport(view);\n");
    text += "static void view" + std::to_string(i) + "() {\n" + program + "report(view);\n}\n";
  }
  text += "int main() {\n";
  for (std::size_t i = 0; i < glmViews.size(); ++i) text += "  view" + std::to_string(i) + "();\n";
  text += "}\n";
  if (FILE* file = std::fopen(source.c_str(), "w")) {
    std::fputs(text.c_str(), file);
    std::fclose(file);
  }
  const std::string command = std::string(VELMORA_CXX) + " -std=c++17 -o " + dir + "/glm_views " + source + " && " +
                              dir + "/glm_views > " + out;
  if (std::system(command.c_str()) != 0) return "the glm code did not compile and run: " + source;
  FILE* results = std::fopen(out.c_str(), "r");
  if (results == nullptr) return "no results in " + out;
  std::string problem;
  for (const GlmView& kept : glmViews) {
    const glm::dmat4* expected[3] = {&kept.projection, &kept.modelview, &kept.modelview};
    for (int which = 0; which < 3 && problem.empty(); ++which) {
      for (int i = 0; i < 16; ++i) {
        double v = 0.0;
        const double e = (*expected[which])[i / 4][i % 4];
        if (std::fscanf(results, "%lf", &v) != 1) problem = "too few numbers in " + out;
        const double scale = std::fmax(which == 0 ? 1.0 : kept.reach, std::fabs(e));
        if (problem.empty() && std::fabs(v - e) > kGlmTolerance * scale)
          problem = kept.what + ": glm's " +
                    (which == 0   ? "projection"
                     : which == 1 ? "lookAt view"
                                  : "turned view") +
                    " entry " + std::to_string(i) + " is " + std::to_string(v) + ", GL's " + std::to_string(e) + "\n" +
                    kept.program;
      }
    }
    if (!problem.empty()) break;
  }
  std::fclose(results);
  return problem;
}

// Applies one random event and says what it was.
std::string applyRandomEvent(std::mt19937& rng) {
  auto pick = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  const int kind = pick(0, 31);
  if (kind >= 29) {
    // A number of the code display typed, stepped or dragged; then, once in three, Undo, which puts all back exactly.
    const glm::dmat4 before = readMatrix(GL_MODELVIEW_MATRIX), projection = readMatrix(GL_PROJECTION_MATRIX);
    const Vec3f offset = view.sceneOffset;
    const int number = pick(0, kCodeNumbers - 1);
    const char* typed = kTypedValues[std::uniform_int_distribution<std::size_t>(0, std::size(kTypedValues) - 1)(rng)];
    std::string what;
    bool changed = false;
    if (kind == 29) {
      changed = typeCodeNumber(number, typed);
      what = "code " + std::to_string(number) + " typed '" + typed + "'";
    } else if (kind == 30) {
      const int steps = pick(-3, 3);
      changed = stepCodeNumber(number, steps);
      what = "code " + std::to_string(number) + " stepped " + std::to_string(steps);
    } else {
      pressCodeNumber(number);
      const int pixels = pick(-400, 400);
      changed = dragCodeNumber(pixels);
      releaseCodeNumber();
      what = "code " + std::to_string(number) + " dragged " + std::to_string(pixels);
    }
    if (!changed) {
      EXPECT_EQ(maxDiff(before, readMatrix(GL_MODELVIEW_MATRIX)), 0.0) << what << " changed nothing, yet moved";
      EXPECT_EQ(maxDiff(projection, readMatrix(GL_PROJECTION_MATRIX)), 0.0) << what;
    } else if (pick(0, 2) == 0) {
      onMenu(kMenuUndo);
      EXPECT_TRUE(maxDiff(before, readMatrix(GL_MODELVIEW_MATRIX)) == 0.0 &&
                  maxDiff(projection, readMatrix(GL_PROJECTION_MATRIX)) == 0.0 &&
                  std::memcmp(&offset, &view.sceneOffset, sizeof offset) == 0)
          << "undo of " << what;
      what += ", then undo";
    }
    return what;
  }
  if (kind == 28) {
    // A move, then Undo: the matrix and scene offset from before it, exactly.
    const glm::dmat4 before = readMatrix(GL_MODELVIEW_MATRIX);
    const Vec3f offset = view.sceneOffset;
    const std::string title = readShownMove().title;
    const int code = kSpecialCodes[pick(0, 3)];
    onSpecialKey(code, 0, 0);
    const bool moved = readShownMove().title != title || maxDiff(before, readMatrix(GL_MODELVIEW_MATRIX)) != 0.0;
    onMenu(kMenuUndo);
    EXPECT_TRUE(!moved || (maxDiff(before, readMatrix(GL_MODELVIEW_MATRIX)) == 0.0 &&
                           std::memcmp(&offset, &view.sceneOffset, sizeof offset) == 0))
        << "undo of special " << code;
    return "special " + std::to_string(code) + ", then undo";
  }
  if (kind >= 20) {
    const int x = pick(-50, 850), y = pick(-50, 850);
    if (kind < 24) {
      onMouseDrag(x, y);
      return "drag to " + std::to_string(x) + ", " + std::to_string(y);
    }
    if (kind < 27) {
      const int button = pick(0, 4), state = pick(0, 1) == 0 ? GLUT_DOWN : GLUT_UP;
      const bool shift = pick(0, 1) == 1;
      mouseButton(button, state, shift, x, y);
      return "button " + std::to_string(button) + (state == GLUT_DOWN ? " down" : " up") + (shift ? " with Shift" : "");
    }
    const int value = kMenuValues[std::uniform_int_distribution<std::size_t>(0, std::size(kMenuValues) - 1)(rng)];
    onMenu(value);
    return "menu " + std::to_string(value);
  }
  if (kind < 10) {
    const char key = kBoundKeys[std::uniform_int_distribution<std::size_t>(0, sizeof kBoundKeys - 2)(rng)];
    onKey(static_cast<unsigned char>(key), 0, 0);
    return std::string("key '") + key + "'";
  }
  if (kind < 19) {
    const int code = kSpecialCodes[std::uniform_int_distribution<std::size_t>(0, std::size(kSpecialCodes) - 1)(rng)];
    onSpecialKey(code, 0, 0);
    return "special " + std::to_string(code);
  }
  const auto& size = kSizes[std::uniform_int_distribution<std::size_t>(0, std::size(kSizes) - 1)(rng)];
  onReshape(size[0], size[1]);
  lastReshape[0] = size[0];
  lastReshape[1] = size[1];
  return "reshape " + std::to_string(size[0]) + " x " + std::to_string(size[1]);
}

// The view's width in the window last reshaped: with normalized device
// coordinates shown, 500 pixels fewer, the text's column, where what is left
// is at least as wide as tall.
int viewWidth() {
  const int width = lastReshape[0], height = std::max(lastReshape[1], 1);
  return view.showClip != 0 && width - 500 >= height ? width - 500 : width;
}

// Empty if all is well, otherwise what is wrong.
// `allowed`: how far sceneOffset may have drifted from the matrix by now.
std::string checkState(double allowed) {
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) return "GL error " + std::to_string(error);
  if (readInt(GL_MATRIX_MODE) != GL_MODELVIEW) return "matrix mode is not GL_MODELVIEW";
  if (readInt(GL_MODELVIEW_STACK_DEPTH) != 1 || readInt(GL_PROJECTION_STACK_DEPTH) != 1) return "stack depth not 1";
  const glm::dmat4 mv = readMatrix(GL_MODELVIEW_MATRIX), projection = readMatrix(GL_PROJECTION_MATRIX);
  for (int i = 0; i < 16; ++i)
    if (!std::isfinite(mv[i / 4][i % 4]) || !std::isfinite(projection[i / 4][i % 4])) return "matrix entry not finite";
  const glm::dvec3 offset(view.sceneOffset.x, view.sceneOffset.y, view.sceneOffset.z);
  const double drift = glm::length(offset - glm::dvec3(mv[3]));
  if (drift > allowed) return "sceneOffset is " + std::to_string(drift) + " off the origin's eye position";
  GLfloat before[16], after[16], projectionBefore[16], projectionAfter[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, before);
  glGetFloatv(GL_PROJECTION_MATRIX, projectionBefore);
  drawFrame();
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
  if (std::memcmp(before, after, sizeof before) != 0) return "the frame changed the modelview matrix";
  if (std::memcmp(projectionBefore, projectionAfter, sizeof before) != 0) return "the frame changed the projection";
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) return "GL error after a frame " + std::to_string(error);
  // The state the frame's pieces and the two displays set for themselves is put back.
  if (readInt(GL_MATRIX_MODE) != GL_MODELVIEW) return "the frame left another matrix mode";
  GLint viewport[4], polygonMode[2];
  GLfloat clear[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_POLYGON_MODE, polygonMode);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  if (viewport[0] != 0 || viewport[1] != 0 || viewport[2] != viewWidth() || viewport[3] != lastReshape[1])
    return "the frame left another viewport";
  if (glIsEnabled(GL_DEPTH_TEST) != GL_TRUE) return "the frame left the depth test off";
  if (glIsEnabled(GL_LINE_STIPPLE) != GL_FALSE || glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE)
    return "the frame left line stipple or the scissor test on";
  if (polygonMode[0] != GL_FILL || polygonMode[1] != GL_FILL) return "the frame left another polygon mode";
  if (clear[0] != 0.0f || clear[1] != 0.0f || clear[2] != 0.0f || clear[3] != 0.5f)
    return "the frame left another clear colour";
  return "";
}

// With normalized device coordinates shown, the followed point's clip line
// is glm's projection of the view's numbers times GL's modelview times the
// point (GL's own projection is made in float, far off where its numbers
// nearly cancel); empty if so.
std::string clipProblem() {
  if (view.showClip == 0) return "";
  float modelview[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  char lines[kClipLines][kViewTextColumns];
  formatClipText(view, modelview, lines);
  const ProjectionNumbers& n = view.projection;
  const double aspect = static_cast<double>(viewWidth()) / std::max(lastReshape[1], 1);
  const glm::dmat4 projection = view.usePerspective == 0
                                    ? glm::ortho(n.left, n.right, n.bottom, n.top, n.nearVal, n.farVal)
                                : aspect == 0.0 ? glm::dmat4(1.0)  // GLU refuses it
                                                : glm::perspective(glm::radians(n.fovy), aspect, n.zNear, n.zFar);
  const double* at = kNamedPoints[view.followed].at;
  const glm::dvec4 eye = readMatrix(GL_MODELVIEW_MATRIX) * glm::dvec4(at[0], at[1], at[2], 1.0);
  const glm::dvec4 clip = projection * eye;
  double v[4];
  if (lines[3][std::strlen(lines[3]) - 1] != ')') return "";  // numbers too long for the line: cut at its end
  if (std::sscanf(lines[3], "clip P M v = (%lf, %lf, %lf, %lf)", &v[0], &v[1], &v[2], &v[3]) != 4) return lines[3];
  for (int i = 0; i < 4; ++i)
    if (std::fabs(v[i] - clip[i]) > 5e-4 + 1e-9 * std::fabs(clip[i])) return std::string("glm has another ") + lines[3];
  return "";
}

}  // namespace

TEST(Property, RandomEventSequencesKeepTheViewSound) {
  glmViews.clear();
  resetViewer();
  keepGlmView("the start");
  pressAll("o", nullptr);
  keepGlmView("the start, orthographic");
  for (int seed = 1; seed <= kSeeds; ++seed) {
    resetViewer();
    lastReshape[0] = lastReshape[1] = 500;
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    glm::dvec3 offset(view.sceneOffset.x, view.sceneOffset.y, view.sceneOffset.z);
    double allowed = 1e-8 * (1.0 + glm::length(offset));
    for (int i = 0; i < kEventsPerSeed; ++i) {
      const glm::dmat4 before = readMatrix(GL_MODELVIEW_MATRIX);
      const ShownMove prior = readShownMove();
      const std::string event = applyRandomEvent(rng);
      setCrashContext("random events, seed %d, event %d (%s)", seed, i, event.c_str());
      // Steps of 0.1 keep float rounding far below an ulp a step; a dragged pan
      // rounds a step of any size to float, a few ulps of the step and the offset.
      const glm::dvec3 now(view.sceneOffset.x, view.sceneOffset.y, view.sceneOffset.z);
      allowed += 1e-8 * (1.0 + glm::length(now));
      if (event.rfind("drag", 0) == 0) allowed += 4 * FLT_EPSILON * (glm::length(now - offset) + glm::length(now));
      offset = now;
      const std::string problem = checkState(allowed);
      ASSERT_EQ(problem, "") << "seed " << seed << ", event " << i << " (" << event << ")";
      ASSERT_EQ(codeProblem(), "") << "seed " << seed << ", event " << i << " (" << event << ")";
      ASSERT_EQ(clipProblem(), "") << "seed " << seed << ", event " << i << " (" << event << ")";
      if (i % kGlmEvery == 0) keepGlmView("seed " + std::to_string(seed) + ", event " + std::to_string(i));
      // A move shows the product that made the matrix from the one before,
      // its numbers to the display's decimals.
      const ShownMove shown = readShownMove();
      const glm::dmat4 after = readMatrix(GL_MODELVIEW_MATRIX);
      if (maxDiff(before, after) == 0.0 && shown.title == prior.title && shown.product == prior.product) continue;
      if (event.find("then undo") != std::string::npos) continue;  // the product is the undo's, after the move
      if (shown.product.rfind("P = ", 0) == 0) {  // a move of the projection: M stays, P has its numbers
        const ProjectionNumbers& n = view.projection;
        double a[4] = {};
        const bool perspective = view.usePerspective != 0;
        const double w[4] = {perspective ? n.fovy : n.left, perspective ? windowAspect(view) : n.right,
                             perspective ? n.zNear : n.bottom, perspective ? n.zFar : n.top};
        std::sscanf(shown.product.c_str() + shown.product.find('('), "(%lf, %lf, %lf, %lf", a, a + 1, a + 2, a + 3);
        bool same = maxDiff(before, after) == 0.0;
        for (int k = 0; k < 4; ++k) same = same && std::fabs(a[k] - w[k]) <= 5.0001e-4;
        ASSERT_TRUE(same) << "seed " << seed << ", event " << i << " (" << event << "): " << shown.product;
        continue;
      }
      if (shown.product.back() != ')' && shown.product.back() != 'M') continue;  // too long for its lines: cut
      double largest = 0.0;
      for (int k = 0; k < 16; ++k) largest = std::fmax(largest, std::fabs(after[k / 4][k % 4]));
      glm::dmat4 made;
      ASSERT_TRUE(applyProduct(shown.product, before, &made) && maxDiff(made, after) < 0.002 + 1e-6 * largest)
          << "seed " << seed << ", event " << i << " (" << event << "): " << shown.title << ": " << shown.product;
    }
  }
  EXPECT_GT(glmViews.size(), 200u);
  EXPECT_EQ(glmProblem(), "");
}
