// The displays' words (the matrices, the last move of every kind of input,
// the code's numbers) and the eye from outside, against an independent model
// of the view in glm (double).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <sstream>
#include <vector>

#include "app/frame_layout.h"
#include "app/projection.h"
#include "app/startup.h"
#include "app/view_link.h"
#include "app/view_state.h"
#include "nav/commands.h"
#include "nav/nav.h"
#include "scene/scene.h"
#include "tests/gl_harness.h"
#include "tools/events.h"

// The matrix display's text: the projection as set, sceneOffset and the
// modelview matrix by rows, read back against the oracle; aligned columns,
// fixed decimals, never "-0.000".
TEST(Displays, ViewTextShowsTheMatricesAsTheOracleHasThem) {
  struct Case {
    const char* keys;
    int width, height;
    std::vector<std::string> expected;  // the whole text where given
  };
  const Case cases[] = {
      {"",
       500,
       500,
       {"Perspective projection", " fov 45.000 degrees", " aspect 1.000", " near 0.100  far 50.000", "sceneOffset",
        "  0.000  0.000 -6.000", "Modelview", "  1.000  0.000  0.000  0.000", "  0.000  1.000  0.000  0.000",
        "  0.000  0.000  1.000 -6.000", "  0.000  0.000  0.000  1.000", "Last move: none yet", ""}},
      {"o",
       800,
       500,
       {"Orthographic projection", " x -3.000 to 3.000", " y -3.000 to 3.000", " near -10.000  far 10.000"}},
      {"", 800, 500, {"Perspective projection", " fov 45.000 degrees", " aspect 1.600"}},
      {"XXXXXXXXXXXXXXXXXXZZZZZZZZZZZZZZZZZZ", 500, 500, {}},  // quarter turns: entries of -0 and of nearly 0
      {">>>^^", 500, 500, {}},
      {"m<<<^^^PPPP", 500, 500, {}},
      {"XyZm>>>>_P", 37, 611, {}},
  };
  for (const Case& c : cases) {
    resetViewer(c.width, c.height);
    Oracle oracle;
    pressAll(c.keys, &oracle);
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    ViewText text;
    formatViewText(view, modelview, &text);
    const std::string what = std::string("after '") + c.keys + "'";
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(text.lines[i], c.expected[i]) << what;
    // Rows 7 to 10 read back as the oracle's matrix, row i holding elements i, i+4, i+8, i+12.
    const std::size_t rowLength = std::strlen(text.lines[7]);
    for (int row = 0; row < 4; ++row) {
      const char* line = text.lines[7 + row];
      double v[4];
      ASSERT_EQ(std::sscanf(line, "%lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3]), 4) << what << ": " << line;
      for (int column = 0; column < 4; ++column)
        EXPECT_NEAR(v[column], oracle.modelview[column][row], 0.0005 + 1e-6) << what << ", row " << row;
      EXPECT_EQ(std::strlen(line), rowLength) << what << ": columns not aligned";
    }
    double offset[3];
    ASSERT_EQ(std::sscanf(text.lines[5], "%lf %lf %lf", &offset[0], &offset[1], &offset[2]), 3) << what;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(offset[i], oracle.origin[i], 0.0005 + 1e-5) << what;
    for (const auto& line : text.lines) EXPECT_EQ(std::strstr(line, "-0.000"), nullptr) << what << ": " << line;
    // Shown, the matrices follow a line that says what the arrow keys do, as the oracle has them.
    view.showMatrices = 1;
    static ShownText shown;
    gatherViewText(view, modelview, &shown);
    EXPECT_STREQ(shown.lines[0], oracle.pan ? "Arrows: pan" : "Arrows: orbit") << what;
    EXPECT_STREQ(shown.lines[1], text.lines[0]) << what;
  }

  // Large values widen every column alike; a negative zero prints as 0.000.
  const float large[16] = {-0.0f, 123456.789f, -0.0004f, 0.0f, 1.0f,      -2.5f, 0.0f,  0.0f,
                           0.0f,  0.0f,        1.0f,     0.0f, -98765.4f, 0.25f, -6.0f, 1.0f};
  ViewText text;
  resetViewer();
  formatViewText(view, large, &text);
  EXPECT_STREQ(text.lines[7], "      0.000      1.000      0.000 -98765.398");
  EXPECT_STREQ(text.lines[8], " 123456.789     -2.500      0.000      0.250");
  EXPECT_STREQ(text.lines[9], "      0.000      0.000      1.000     -6.000");
  EXPECT_STREQ(text.lines[5], "      0.000      0.000     -6.000");
}

// Every input makes its change through one doorway: the last move as the
// display writes it, a title naming it and the product that made the
// modelview matrix (read back with glm and multiplied with the matrix before
// the last event, it gives the matrix shown) or the projection P it made
// (the modelview untouched). What moves nothing leaves both lines, Undo's
// history and its row as they were; a move names itself in Undo's row. Undo
// gives back exactly the matrices and scene offset from before the moves it
// takes back. A frame is drawn before each event, as the program's idle does.
TEST(Displays, EveryMoveShowsTheProductThatMadeIt) {
  struct Case {
    const char* keysBefore;
    std::string events;             // as velmora-replay takes them (tools/events.h), ';' between them
    const char* title;              // after "Last move: "; null: the events move nothing
    const char* product;            // its lines joined, where given
    const char* undoRow = nullptr;  // the menu's Undo row after the events, where other than the move's
    glm::ivec2 size{500, 500};
  };
  const std::string undo = menuEvent(kMenuUndo), showCode = menuEvent(kMenuShowCode);
  const std::string overFovy = " 130 276";  // fovy's number in the code's box, 500 x 500
  // The README's promise: Undo takes back 128 moves, and no more.
  std::string deepUndo;
  for (int i = 0; i < 130 + 128; ++i) deepUndo += i < 130 ? "key 88;" : i == 130 ? undo : ";" + undo;
  const Case cases[] = {
      {"", "special 102", "Right arrow, orbit", "M = T(0.000, 0.000, -6.000) Ry(5) T(0.000, 0.000, 6.000) M"},
      {"m<<^m", "special 101", "Up arrow, orbit", "M = T(-0.200, 0.100, -6.000) Rx(-5) T(0.200, -0.100, 6.000) M"},
      {"m", "special 103", "Down arrow, pan", "M = T(0.000, -0.100, 0.000) M"},
      {"Xm", "special 102", "Right arrow, pan", "M = T(0.100, 0.000, 0.000) M"},
      {"", "key 80", "key P", "M = T(0.000, 0.000, 0.100) M"},
      {"X>", "key 112", "key p", "M = T(0.000, 0.000, -0.100) M"},
      {">", "key 88", "key X", "M = M Rx(5)"},
      {"^", "key 121", "key y", "M = M Ry(-5)"},
      {"m>", "key 90", "key Z", "M = M Rz(5)"},
      {"", "drag 0 200 200 260 240 0", "left drag, orbit",
       "M = T(0.000, 0.000, -6.000) Rx(14.4) Ry(21.6) T(0.000, 0.000, 6.000) M"},
      {"XP", "drag 0 100 100 100 50 0", "left drag, orbit", nullptr, nullptr, {800, 499}},  // about x alone, degrees of
                                                                                            // a float
      {"", "drag 1 250 250 320 200 0", "middle drag, pan", nullptr},
      {"oY", "drag 0 250 250 180 290 1", "Shift+left drag, pan", nullptr, nullptr, {800, 500}},
      {"", "wheel 3 250 250", "wheel, nearer (P)", "M = T(0.000, 0.000, 0.100) M"},
      {"", "press 0 250 250;pinch 1.02", "wheel, nearer (P)", "M = T(0.000, 0.000, 0.100) M"},  // one step
      {">>XmP", menuEvent(kMenuResetView), "menu, Reset view", "M = T(0.000, 0.000, -6.000)"},
      {"", menuEvent('X'), "menu, About x, +5 degrees (X)", "M = M Rx(5)"},
      {"X", menuEvent(kMenuExercise + 1), "menu, 1. Orbit", "M = T(0.000, 0.000, -6.000)", "Nothing to undo"},
      {"", showCode + ";code 10 2.5", "gluLookAt eyeX", nullptr},
      {">", "code 19 1", "glTranslatef x", nullptr},
      {"", "code 0 55", "gluPerspective fovy", "P = perspective(55, 1, 0.1, 50)"},
      {"", "code 3 7.25", "gluPerspective zFar", "P = perspective(45, 1.6, 0.1, 7.25)", nullptr, {800, 500}},
      {"o", "code 5 4", "glOrtho right", "P = ortho(-3, 4, -3, 3, -10, 10)"},
      {"", showCode + ";wheel 3" + overFovy, "gluPerspective fovy", "P = perspective(50, 1, 0.1, 50)"},
      {"", showCode + ";press 0" + overFovy + ";motion 150 276;release 0 150 276", "gluPerspective fovy",
       "P = perspective(55, 1, 0.1, 50)"},
      {"", "key 79", nullptr, nullptr},
      {">",
       "key 69;key 50;key 109;key 111;" + menuEvent(kMenuShowMatrices) + ";" + menuEvent(kMenuShowEyeView) +
           ";special 110;drag 0 200 200 200 200 0;code 0 0;code 1 2;" + showCode + ";motion 130 276",
       nullptr, nullptr},
      {"", undo, nullptr, nullptr},  // nothing to undo
      {"", "special 102;" + undo, "undo Right arrow, orbit",
       "M = T(0.000, 0.000, -6.000) Ry(-5) T(0.000, 0.000, 6.000) M", "Nothing to undo"},
      {">", "key 88;" + undo, "undo key X", "M = M Rx(-5)"},
      {"m", "wheel 4 250 250;" + undo, "undo wheel, farther (p)", "M = T(0.000, 0.000, 0.100) M"},
      {">>XmP", menuEvent(kMenuResetView) + ";" + undo, "undo menu, Reset view", nullptr},
      {"", "code 0 55;" + undo, "undo gluPerspective fovy", "P = perspective(45, 1, 0.1, 50)"},
      {"", showCode + ";press 0" + overFovy + ";motion 140 276;motion 160 276;release 0 160 276;" + undo,
       "undo gluPerspective fovy", "P = perspective(45, 1, 0.1, 50)"},
      {"X", "drag 0 200 200 260 240 0;drag 1 250 250 320 200 0;" + undo, "undo middle drag, pan", nullptr,
       "Undo left drag, orbit"},
      {"", deepUndo, "undo key X", "M = M Rx(-5)", "Nothing to undo"},
      {"", "press 0 200 200;motion 230 210;motion 260 240;wheel 3 260 240;motion 280 250;release 0 280 250;" + undo,
       "undo left drag, orbit", nullptr},  // a drag of three steps and a notch is one move
      {"", "press 0 250 250;pinch 2;pinch 0.5;release 0 250 250;" + undo, "undo wheel, nearer (P)", nullptr},
  };
  for (const Case& c : cases) {
    resetViewer(c.size.x, c.size.y);
    pressAll(c.keysBefore, nullptr);
    const std::string what = "'" + c.events + "' after '" + c.keysBefore + "'";
    const glm::dmat4 before = readMatrix(GL_MODELVIEW_MATRIX);
    const ShownMove prior = readShownMove();
    const std::string priorUndoRow = menuLabel(kMenuUndo);
    const int priorMoves = view.undo.made;
    std::vector<glm::dmat4> matrices, projections;  // before each event
    std::vector<Vec3f> offsets;
    std::istringstream events(c.events);
    for (std::string event; std::getline(events, event, ';');) {
      drawFrame();
      matrices.push_back(readMatrix(GL_MODELVIEW_MATRIX));
      projections.push_back(readMatrix(GL_PROJECTION_MATRIX));
      offsets.push_back(view.sceneOffset);
      ASSERT_TRUE(applyEvent(event.c_str())) << event;
    }
    const ShownMove shown = readShownMove();
    const glm::dmat4 now = readMatrix(GL_MODELVIEW_MATRIX);
    const bool undone = c.title != nullptr && std::strncmp(c.title, "undo ", 5) == 0;
    const std::string undoRow = c.undoRow ? c.undoRow : c.title && !undone ? std::string("Undo ") + c.title : "";
    EXPECT_TRUE(undoRow.empty() || menuLabel(kMenuUndo) == undoRow)
        << what << ": Undo's row says " << menuLabel(kMenuUndo);
    EXPECT_EQ(shown.title, c.title ? std::string("Last move: ") + c.title : prior.title) << what;
    if (c.product != nullptr) {
      EXPECT_EQ(shown.product, c.product) << what;
    } else if (c.title == nullptr) {
      EXPECT_EQ(shown.product, prior.product) << what;
    }
    if (c.title == nullptr) {
      EXPECT_EQ(maxDiff(before, now), 0.0) << what;
      EXPECT_EQ(view.undo.made, priorMoves) << what << ": no move, yet Undo has one";
      EXPECT_EQ(menuLabel(kMenuUndo), priorUndoRow) << what;
      continue;
    }
    EXPECT_LE(shown.widest, 61) << what << ": a product line wider than the display";
    if (shown.product.rfind("P = ", 0) == 0) {
      EXPECT_EQ(maxDiff(now, matrices.back()), 0.0) << what << ": a move of the projection moved the modelview";
    } else {
      // The product's numbers are written to the display's decimals: each
      // translation so written is off by up to half a unit of the last one.
      glm::dmat4 made;
      ASSERT_TRUE(applyProduct(shown.product, matrices.back(), &made)) << what << ": " << shown.product;
      EXPECT_LT(maxDiff(made, now), 0.0015) << what << ": " << shown.product;
    }
    if (!undone) continue;
    // The undos, all at the end, each take back one move: the view from before the moves they took back.
    const std::size_t undos = (c.events.size() - c.events.find(undo)) / (undo.size() + 1) + 1;
    const std::size_t taken = c.events.rfind("press", 0) == 0 || c.events.rfind(showCode, 0) == 0
                                  ? c.events.rfind(showCode, 0) == 0 ? 1 : 0
                                  : matrices.size() - 2 * undos;
    EXPECT_EQ(maxDiff(now, matrices[taken]), 0.0) << what;
    EXPECT_EQ(maxDiff(readMatrix(GL_PROJECTION_MATRIX), projections[taken]), 0.0) << what;
    EXPECT_EQ(std::memcmp(&view.sceneOffset, &offsets[taken], sizeof(Vec3f)), 0) << what;
  }
}

// The eye seen from outside: its position, direction and view volume (cut at
// kEyeVolumeDepth) against glm's inverse of the oracle's matrices; the fixed
// observer sees the whole scene and the eye's start position.
TEST(Displays, EyeVolumeIsTheInverseOfTheView) {
  // Keys, then where given numbers of the code typed: the volume is the live projection's.
  struct Sequence {
    const char* keys;
    const char* code = "";
    double fovy = 45, zNear = 0.1, left = -3, right = 3, bottom = -3, top = 3, nearVal = -10;
  };
  const Sequence sequences[] = {{""},
                                {">>>^"},
                                {"m<<^^"},
                                {"PPPp"},
                                {"XYZ"},
                                {"o>>X"},
                                {"o"},
                                {"oPPPPm>"},
                                {">^", "code 0 20;code 2 0.5", 20, 0.5},
                                {"o>", "code 4 -1;code 7 2.5;code 8 1", 45, 0.1, -1, 3, -3, 2.5, 1}};
  for (const Sequence& s : sequences) {
    const char* keys = s.keys;
    resetViewer(800, 500);
    Oracle oracle;
    pressAll(keys, &oracle);
    std::string bad;
    ASSERT_TRUE(applyEvents(s.code, &bad)) << bad;
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    EyeVolume volume;
    computeEyeVolume(view, modelview, &volume);
    const glm::dmat4 inverse = glm::inverse(oracle.modelview);
    const glm::dvec3 eye(inverse * glm::dvec4(0, 0, 0, 1)), direction(inverse * glm::dvec4(0, 0, -1, 0));
    const std::string what = std::string("after '") + keys + "'";
    EXPECT_LT(glm::length(glm::dvec3(volume.eye[0], volume.eye[1], volume.eye[2]) - eye), 1e-4) << what;
    EXPECT_LT(glm::length(glm::dvec3(volume.direction[0], volume.direction[1], volume.direction[2]) - direction), 1e-5)
        << what;
    // Corners: window corners at the near depth and at the cut, back through the inverse projection and view.
    const bool perspective = view.usePerspective != 0;
    const glm::dmat4 projection = perspective ? glm::perspective(glm::radians(s.fovy), 800.0 / 500.0, s.zNear, 50.0)
                                              : glm::ortho(s.left, s.right, s.bottom, s.top, s.nearVal, 10.0);
    const double nearDepth = perspective ? s.zNear : std::fmax(s.nearVal, -kEyeVolumeDepth);
    const glm::dmat4 back = glm::inverse(projection * oracle.modelview);
    const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int end = 0; end < 2; ++end) {
      const glm::dvec4 clip = projection * glm::dvec4(0, 0, -(end == 0 ? nearDepth : kEyeVolumeDepth), 1);
      for (int i = 0; i < 4; ++i) {
        const glm::dvec4 p = back * glm::dvec4(corners[i][0], corners[i][1], clip.z / clip.w, 1);
        const double* got = volume.corners[4 * end + i];
        EXPECT_LT(glm::length(glm::dvec3(got[0], got[1], got[2]) - glm::dvec3(p) / p.w), 1e-4)
            << what << ", corner " << 4 * end + i;
      }
    }
  }
  const glm::dmat4 observer =
      glm::perspective(glm::radians(kObserverFieldOfView), 1.0, kObserverNear, kObserverFar) *
      glm::lookAt(glm::dvec3(kObserverEye[0], kObserverEye[1], kObserverEye[2]),
                  glm::dvec3(kObserverTarget[0], kObserverTarget[1], kObserverTarget[2]), glm::dvec3(0, 0, 1));
  const glm::dvec3 seen[] = {{-4.5, -1.5, 0}, {-4.5, 1.5, 0}, {9, -1.5, 0},        {9, 1.5, 0},  // the road's ends
                             {-1, -1, 0.5},   {1.5, 1, 0.5},  {-0.33, 0.13, 0.33}, {1.83, -0.2, -0.33},  // posts, cars
                             {0, 0, 6}};  // the eye at start
  for (const glm::dvec3& p : seen) {
    const glm::dvec4 clip = observer * glm::dvec4(p, 1);
    EXPECT_LT(std::fmax(std::fabs(clip.x), std::fabs(clip.y)) / clip.w, 0.95) << p.x << ", " << p.y << ", " << p.z;
  }
}

// A link holds every number of both projections: each of the nine changed in
// turn, with the code shown and hidden, reads back exactly as set.
TEST(Displays, ALinkHoldsEveryProjectionNumber) {
  const struct {
    int number;
    double ProjectionNumbers::*field;
    double value;
  } changes[] = {{kCodeFovy, &ProjectionNumbers::fovy, 30.25},  {kCodeZNear, &ProjectionNumbers::zNear, 0.5},
                 {kCodeZFar, &ProjectionNumbers::zFar, 20.0},   {kCodeLeft, &ProjectionNumbers::left, -4.0},
                 {kCodeRight, &ProjectionNumbers::right, 2.5},  {kCodeBottom, &ProjectionNumbers::bottom, -1.0},
                 {kCodeTop, &ProjectionNumbers::top, 3.75},     {kCodeNearVal, &ProjectionNumbers::nearVal, -2.0},
                 {kCodeFarVal, &ProjectionNumbers::farVal, 7.0}};
  for (const int shown : {0, 1})
    for (const auto& c : changes) {
      resetViewer();
      if (shown != 0) onMenu(kMenuShowCode);
      ASSERT_TRUE(setCodeNumber(c.number, c.value)) << c.number;
      float modelview[16];
      glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
      char text[kViewLinkSize];
      formatViewLink(view, modelview, text);
      ViewLink read = {};
      const char* problem = "";
      ASSERT_TRUE(parseViewLink(text, &read, &problem)) << text << ": " << problem;
      ProjectionNumbers wanted = kStartProjection;
      wanted.*c.field = c.value;
      EXPECT_EQ(std::memcmp(&read.projection, &wanted, sizeof wanted), 0) << text;
      EXPECT_EQ(read.flags[kLinkCode], shown) << text;
    }
  // Normalized device coordinates: the display, t and the point, each alone
  // away from the start, written in version 3 and placed as they were left;
  // the code's form in version 4; as at start, in an older version.
  for (const auto& [events, version] : {std::pair<const char*, char>{"menu 268", '3'},
                                        {"clip 0.35", '3'},
                                        {"follow 4", '3'},
                                        {"menu 268;clip 0;follow 9", '3'},
                                        {"", '1'},
                                        {"menu 270", '4'},
                                        {"menu 271;clip 0.5", '4'},
                                        {"menu 271;menu 269", '2'}}) {
    resetViewer();
    std::string bad;
    ASSERT_TRUE(applyEvents(events, &bad)) << bad;
    const ViewState left = view;
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    char text[kViewLinkSize];
    formatViewLink(view, modelview, text);
    EXPECT_EQ(text[0], version) << text;
    ViewLink read = {};
    const char* problem = "";
    ASSERT_TRUE(parseViewLink(text, &read, &problem)) << text << ": " << problem;
    resetViewer();
    placeView(read);
    EXPECT_EQ(view.showClip, left.showClip) << text;
    EXPECT_EQ(view.clipMorph, left.clipMorph) << text;
    EXPECT_EQ(view.followed, left.followed) << text;
    EXPECT_EQ(view.codeForm, left.codeForm) << text;
    EXPECT_EQ(view.showCode, left.showCode) << text;
  }
}

// The code display's numbers: a value that makes no view is refused, the note
// says why, and the view, the projection, Undo's history and the exercise's
// count stay as they were; a sound change is one move, named, counted and
// taken back exactly; a drag stays at its last sound value; the wheel over a
// number steps it.
TEST(Displays, CodeNumbersRefuseWhatMakesNoViewAndUndoExactly) {
  const std::string codeShown = menuEvent(kMenuExercise + 3) + ";" + menuEvent(kMenuShowCode);
  struct Refused {
    const char* before;  // events first, after exercise 3 and the code shown (`codeShown`)
    int number;
    const char* typed;
    const char* why;  // what the note says, in part
  };
  const Refused refused[] = {
      {"", kCodeEyeX, "abc", "not a number"},
      {"", kCodeEyeX, "", "not a number"},
      {"", kCodeEyeX, "1.5.2", "not a number"},
      {"", kCodeEyeX, "nan", "not a finite number"},
      {"", kCodeEyeX, "-inf", "not a finite number"},
      {"", kCodeEyeX, "0x10", "not a finite number"},
      {"", kCodeTranslateX, "1e400", "beyond 100,000"},
      {"", kCodeAngleX, "-100000.5", "beyond 100,000"},
      {"", kCodeEyeX + 2, "0", "the eye is on the centre"},
      {"", kCodeUpX + 1, "0", "up is 0"},
      {"code 18 1", kCodeUpX + 1, "0", "up lies along the view direction"},
      {"", kCodeFovy, "0", "fovy must lie between 0 and 180"},
      {"", kCodeFovy, "180", "fovy must lie between 0 and 180"},
      {"", kCodeZNear, "0", "zNear must be above 0"},
      {"", kCodeZNear, "50", "zNear must be below zFar"},
      {"", kCodeZFar, "-1", "zFar must be above 0"},
      {"", kCodeZFar, "0.05", "zNear must be below zFar"},
      {"", kCodeAspect, "2", "the aspect is the window's"},
      {"key 111", kCodeLeft, "3", "left and right must differ"},
      {"key 111", kCodeTop, "-3", "bottom and top must differ"},
      {"key 111", kCodeNearVal, "10", "nearVal and farVal must differ"},
  };
  for (const Refused& r : refused) {
    resetViewer();
    std::string bad;
    ASSERT_TRUE(applyEvents(codeShown + ";key 80;" + r.before, &bad)) << bad;
    const glm::dmat4 modelview = readMatrix(GL_MODELVIEW_MATRIX), projection = readMatrix(GL_PROJECTION_MATRIX);
    const Vec3f offset = view.sceneOffset;
    const int undoCount = view.undo.count;
    const std::string count = readPractice().lines[readPractice().count];
    EXPECT_FALSE(typeCodeNumber(r.number, r.typed)) << r.typed;
    const std::string what = std::to_string(r.number) + " typed '" + r.typed + "'";
    EXPECT_EQ(maxDiff(modelview, readMatrix(GL_MODELVIEW_MATRIX)), 0.0) << what;
    EXPECT_EQ(maxDiff(projection, readMatrix(GL_PROJECTION_MATRIX)), 0.0) << what;
    EXPECT_EQ(std::memcmp(&offset, &view.sceneOffset, sizeof offset), 0) << what;
    EXPECT_EQ(view.undo.count, undoCount) << what;
    EXPECT_EQ(readPractice().lines[readPractice().count], count) << what;
    EXPECT_EQ(std::string(codeNote(view)).rfind("Not changed: ", 0), 0u) << codeNote(view);
    EXPECT_NE(std::string(codeNote(view)).find(r.why), std::string::npos) << what << ": " << codeNote(view);
  }

  // Sound changes: one move each, the number standing as set, counted, and Undo exact
  // (what each writes as Last move is the table of moves').
  struct Sound {
    int number;
    double value;
    const char* cause;
  };
  for (const Sound& s : {Sound{kCodeEyeX, 2.5, "gluLookAt eyeX"}, Sound{kCodeCenterX + 1, -1, "gluLookAt centerY"},
                         Sound{kCodeUpX, 0.5, "gluLookAt upX"}, Sound{kCodeTranslateX + 2, -9, "glTranslatef z"},
                         Sound{kCodeAngleX + 1, 90, "glRotatef angle about y"},
                         Sound{kCodeFovy, 30, "gluPerspective fovy"}, Sound{kCodeZFar, 5.5, "gluPerspective zFar"}}) {
    resetViewer();
    std::string bad;
    ASSERT_TRUE(applyEvents(codeShown + ";special 102;key 88", &bad)) << bad;
    const glm::dmat4 modelview = readMatrix(GL_MODELVIEW_MATRIX), projection = readMatrix(GL_PROJECTION_MATRIX);
    const Vec3f offset = view.sceneOffset;
    ASSERT_TRUE(setCodeNumber(s.number, s.value)) << s.cause;
    float mv[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    ViewCode code;
    viewCodeOf(view, mv, &code);
    EXPECT_EQ(code.numbers[s.number], s.value) << s.cause << ": the number stands as set";
    EXPECT_EQ(codeProblem(), "") << s.cause;
    EXPECT_EQ(readPractice().lines[readPractice().count], "Moves: 3 (par 12)") << s.cause;
    EXPECT_STREQ(menuLabel(kMenuUndo), (std::string("Undo ") + s.cause).c_str());
    onMenu(kMenuUndo);
    EXPECT_EQ(maxDiff(modelview, readMatrix(GL_MODELVIEW_MATRIX)), 0.0) << "undo " << s.cause;
    EXPECT_EQ(maxDiff(projection, readMatrix(GL_PROJECTION_MATRIX)), 0.0) << "undo " << s.cause;
    EXPECT_EQ(std::memcmp(&offset, &view.sceneOffset, sizeof offset), 0) << "undo " << s.cause;
  }

  // A drag on zNear: 9 pixels left make 0.01, 20 would cross 0 and it stays; one move, one Undo.
  resetViewer();
  onMenu(kMenuShowCode);
  const glm::dmat4 projection = readMatrix(GL_PROJECTION_MATRIX);
  pressCodeNumber(kCodeZNear);
  EXPECT_TRUE(dragCodeNumber(-9));
  EXPECT_FALSE(dragCodeNumber(-20));
  releaseCodeNumber();
  EXPECT_NEAR(view.projection.zNear, 0.01, 1e-12);
  EXPECT_NE(std::string(codeNote(view)).find("zNear must be above 0"), std::string::npos) << codeNote(view);
  EXPECT_EQ(view.undo.count, 1);
  onMenu(kMenuUndo);
  EXPECT_EQ(maxDiff(projection, readMatrix(GL_PROJECTION_MATRIX)), 0.0);

  // Through the mouse, at pixels laid out by hand: 17 lines at the window's bottom-left
  // (14 of code and 3 of the note; the three.js form's 7 and 3), 15 pixels each inside
  // a 6-pixel margin, 8 pixels a column; fovy (fov) where each form has it. A drag is
  // one move that Undo takes back.
  const struct {
    int menu, lines, line, column;
    const char* named;
  } fovyAt[] = {{kMenuShowCode, 17, 2, 15, "fovy: "},      // after "gluPerspective("
                {kMenuCodeAsGl + 1, 17, 1, 17, "fovy: "},  // after "    glm::radians("
                {kMenuCodeAsGl + 2, 10, 1, 2, "fov: "}};   // after two spaces
  for (const auto& at : fovyAt) {
    resetViewer();
    onMenu(at.menu);
    drawFrame();  // the frame lays the numbers out for the pointer to find
    const int fovyX = 6 + at.column * 8 + 4, fovyY = 500 - 6 - at.lines * 15 + at.line * 15 + 7;
    onMousePassive(fovyX, fovyY);
    EXPECT_EQ(std::string(codeNote(view)).rfind(at.named, 0), 0u) << codeNote(view);
    mouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, false, fovyX, fovyY);
    onMouseDrag(fovyX + 30, fovyY + 30);  // sideways only counts: 15 degrees
    mouseButton(GLUT_LEFT_BUTTON, GLUT_UP, false, fovyX + 30, fovyY + 30);
    EXPECT_LT(maxDiff(readMatrix(GL_PROJECTION_MATRIX), glm::perspective(glm::radians(60.0), 1.0, 0.1, 50.0)), 1e-6)
        << at.named;
    EXPECT_LT(maxDiff(readMatrix(GL_MODELVIEW_MATRIX), oracleStartModelview()), 1e-7) << "the drag orbited";
    EXPECT_EQ(view.undo.count, 1) << at.named;
    onMenu(kMenuUndo);
    EXPECT_LT(maxDiff(readMatrix(GL_PROJECTION_MATRIX), oraclePerspective(500, 500)), 1e-7) << at.named;
  }
  onMenu(kMenuResetView);  // every number as at start
  EXPECT_LT(maxDiff(readMatrix(GL_PROJECTION_MATRIX), oraclePerspective(500, 500)), 1e-7);
  // Each form names a number pointed at in its own words and says where it
  // takes it otherwise than the GL calls; the whole note fits its lines.
  const struct {
    int menu, number;
    const char* begins;
    const char* differs;  // null: nothing said
  } named[] = {
      {kMenuCodeAsGl, kCodeFovy, "fovy: ", nullptr},
      {kMenuCodeAsGl + 1, kCodeFovy, "fovy: ", "glm takes radians"},
      {kMenuCodeAsGl + 1, kCodeAngleX + 2, "angle about z: ", "glm takes radians"},
      {kMenuCodeAsGl + 1, kCodeEyeX, "eye.x: ", nullptr},
      {kMenuCodeAsGl + 2, kCodeFovy, "fov: ", "as gluPerspective's fovy"},
      {kMenuCodeAsGl + 2, kCodeZNear, "near: ", "gluPerspective's zNear"},
      {kMenuCodeAsGl + 2, kCodeBottom, "bottom: ", "three.js takes top before bottom"},
      {kMenuCodeAsGl + 2, kCodeCenterX + 2, "z: ", "gluLookAt's centerZ"},
  };
  for (const auto& n : named) {
    resetViewer();
    onMenu(n.menu);
    if (n.number >= kCodeLeft && n.number < kCodeEyeX) onKey('o', 0, 0);
    pointAtCodeNumber(n.number);
    const std::string note = codeNote(view);
    EXPECT_EQ(note.rfind(n.begins, 0), 0u) << note;
    EXPECT_EQ(note.find(';') != std::string::npos, n.differs != nullptr) << note;
    if (n.differs != nullptr) {
      EXPECT_NE(note.find(n.differs), std::string::npos) << note;
    }
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    CodeText text;
    formatCodeText(view, modelview, &text);
    std::string shown;
    for (int i = text.noteLine; i < text.count; ++i) shown += std::string(text.lines[i]) + " ";
    EXPECT_NE(shown.find(note.substr(note.size() - 12)), std::string::npos) << "the note cut short: " << shown;
  }
}

// Past the eye: the followed point at every stage as glm has it, the
// inequality it fails where it leaves the volume, its window position lit by
// its mark in the view; at t = 1 the inset draws the cube's corners and the
// point where the observer puts the normalized device point; a click on
// another point's pixel follows that one, a click on none changes nothing.
// In a window wide enough for a square view and the 500-pixel column, the
// text goes beside the view, which is the rest of the window.
TEST(Displays, AFollowedPointGoesThroughEveryStageAsGlmHasIt) {
  const struct {
    std::string keys;
    int point;
    const char* verdict;  // how the line under the clip line begins
    int width = 500, height = 500, viewWidth = 500;
  } cases[] = {
      {"", 0, "inside"},
      {"", 0, "inside", 800, 300, 300},
      {">>^", 3, "inside", 700, 300, 700},  // too narrow for a square view beside the column
      {"o>>^", 3, "inside", 800, 300, 300},
      {">>>^^X", 3, "inside"},
      {"o>>^", 3, "inside"},
      {"<<<", 4, "inside"},
      {"oXXXXXXXXXXXXXXXXXX", 2, "inside"},  // edge-on in orthographic
      {"", 6, "outside: xc > wc"},           // the road's far right end, beyond the right face
      {"o^^^^^^^^^^^^^^^^^^^^^^", 7, "outside: xc < -wc"},
      {std::string(70, 'P'), 9, "outside: wc <= 0, behind the eye"},  // the origin 1 behind the eye
      {"o" + std::string(161, 'P'), 9, "outside: zc < -wc"},          // nearer than the near plane
  };
  const Rgb mark = {255, 76, 255}, cube = {0, 255, 255};
  for (const auto& c : cases) {
    resetViewer(c.width, c.height);
    Oracle oracle;
    pressAll(c.keys, &oracle);
    onMenu(kMenuShowClip);
    followNamedPoint(c.point);
    const std::string what = "after '" + c.keys.substr(0, 20) + "', point " + std::to_string(c.point) + " in " +
                             std::to_string(c.width) + " x " + std::to_string(c.height);
    const int w = c.viewWidth, h = c.height;
    const glm::dmat4 projection = view.usePerspective != 0 ? oraclePerspective(w, h) : oracleOrtho();
    EXPECT_LT(maxDiff(readMatrix(GL_PROJECTION_MATRIX), projection), 1e-6) << what;
    const glm::dvec4 object(kNamedPoints[c.point].at[0], kNamedPoints[c.point].at[1], kNamedPoints[c.point].at[2], 1);
    const glm::dvec4 eye = oracle.modelview * object, clip = projection * eye;
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    char lines[kClipLines][kViewTextColumns];
    ASSERT_GE(formatClipText(view, modelview, lines), 8) << what;
    EXPECT_EQ(std::string(lines[0]), std::string("Point: ") + kNamedPoints[c.point].name) << what;
    double v[4];
    ASSERT_EQ(std::sscanf(lines[2], "eye M v = (%lf, %lf, %lf, 1)", &v[0], &v[1], &v[2]), 3) << lines[2];
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], eye[i], 5e-4 + 1e-6 * std::fabs(eye[i])) << what << ": " << lines[2];
    ASSERT_EQ(std::sscanf(lines[3], "clip P M v = (%lf, %lf, %lf, %lf)", &v[0], &v[1], &v[2], &v[3]), 4) << lines[3];
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(v[i], clip[i], 5e-4 + 1e-6 * std::fabs(clip[i])) << what << ": " << lines[3];
    EXPECT_EQ(std::string(lines[4]).find(c.verdict), 8u) << what << ": " << lines[4];
    for (const auto& line : lines) EXPECT_EQ(std::strstr(line, "-0.000"), nullptr) << what << ": " << line;
    if (std::strncmp(c.verdict, "inside", 6) != 0) {
      EXPECT_STREQ(lines[5],
                   c.point == 9 && c.keys.size() == 70 ? "NDC     clipped, behind the eye" : "NDC     clipped")
          << what;
      continue;
    }
    const glm::dvec3 ndc = glm::dvec3(clip) / clip.w;
    const glm::dvec2 window = toWindow(projection, oracle.modelview, glm::dvec3(object), w, h);
    ASSERT_EQ(std::sscanf(lines[5], "NDC clip / wc = (%lf, %lf, %lf)", &v[0], &v[1], &v[2]), 3) << lines[5];
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], ndc[i], 5e-4) << what << ": " << lines[5];
    ASSERT_EQ(std::sscanf(lines[6], "window (%lf, %lf) px, depth %lf", &v[0], &v[1], &v[2]), 3) << lines[6];
    EXPECT_NEAR(v[0], window.x, 5e-4) << what;
    EXPECT_NEAR(v[1], window.y, 5e-4) << what;
    EXPECT_NEAR(v[2], (ndc.z + 1) / 2, 6e-4) << what;
    const Image image = drawAndRead();
    EXPECT_TRUE(colourNear(image, window, mark, 1))
        << what << ": no mark at " << window.x << ", " << window.y << " in " << savePng(image, "followed-point");
    // The text over the view's left corner, or beside it with none of its backing over the view.
    const int column = w < c.width ? w : 0;
    EXPECT_EQ(frameLayout.text.left, column) << what;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<int>(viewport, viewport + 4), std::vector<int>({0, 0, w, h})) << what;
    const Rgb backing = image.at(column + 1, h - 2);
    int backingInView = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) backingInView += image.at(x, y) == backing ? 1 : 0;
    EXPECT_EQ(backingInView > 0, column == 0) << what << ": " << backingInView << " pixels of the text's backing";
    // The inset at t = 1: the observer's view of the cube, in the bottom-right third.
    const PixelBox box = frameLayout.clipView;
    ASSERT_GT(box.width, 0) << what;
    const glm::dvec3 from =
        glm::normalize(glm::dvec3(kObserverEye[0] - kObserverTarget[0], kObserverEye[1] - kObserverTarget[1],
                                  kObserverTarget[2] - kObserverEye[2]));
    const glm::dvec3 target(kClipObserverTarget[0], kClipObserverTarget[1], kClipObserverTarget[2]);
    const glm::dmat4 observer = glm::perspective(glm::radians(kObserverFieldOfView), 1.0 * box.width / box.height,
                                                 kObserverNear, kObserverFar) *
                                glm::lookAt(target + kClipObserverDistance * from, target, glm::dvec3(0, 0, -1));
    const auto inInset = [&](glm::dvec3 p) {
      const glm::dvec2 at = toWindow(observer, glm::dmat4(1.0), p, box.width, box.height);
      return glm::dvec2(box.left + at.x, h - box.top - box.height + at.y);
    };
    for (int corner = 0; corner < 8; ++corner) {
      const glm::dvec3 p((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
      EXPECT_TRUE(colourNear(image, inInset(p), cube, 1)) << what << ": no cube corner " << corner;
    }
    EXPECT_TRUE(colourNear(image, inInset(ndc), mark, 1)) << what << ": no mark in the inset";
    // Hidden, the view is the whole window again, and so is the aspect.
    onMenu(kMenuShowClip);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], c.width) << what;
    if (view.usePerspective != 0) {
      EXPECT_LT(maxDiff(readMatrix(GL_PROJECTION_MATRIX), oraclePerspective(c.width, h)), 1e-6) << what;
    }
  }
  // A click picks the named point under it, within 12 pixels; one on none, or
  // with the display hidden, picks nothing; a drag picks nothing.
  resetViewer();
  const glm::dvec2 post =
      toWindow(oraclePerspective(500, 500), oracleStartModelview(),
               glm::dvec3(kNamedPoints[3].at[0], kNamedPoints[3].at[1], kNamedPoints[3].at[2]), 500, 500);
  const int x = static_cast<int>(post.x) + 8, y = 500 - static_cast<int>(post.y);
  const std::string click = "press 0 " + std::to_string(x) + " " + std::to_string(y) + ";release 0 " +
                            std::to_string(x) + " " + std::to_string(y);
  const std::string drag = "drag 0 250 250 " + std::to_string(x) + " " + std::to_string(y + 40) + " 0";
  for (const auto& [events, followed] : {std::pair<std::string, int>{click, 0},
                                         {menuEvent(kMenuShowClip) + ";press 0 10 10;release 0 10 10", 0},
                                         {click, 3},
                                         {"follow 5;" + drag, 5},
                                         {"follow 10;follow -1;clip 0.25;clip 2;clip nan", 5}}) {
    std::string bad;
    ASSERT_TRUE(applyEvents(events, &bad)) << bad;
    EXPECT_EQ(view.followed, followed) << events;
  }
  EXPECT_EQ(view.clipMorph, 1.0) << "t beyond 1 is 1";  // and a t that is no number changes nothing
}
