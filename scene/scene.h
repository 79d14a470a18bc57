// Scene drawing. Every routine draws relative to the current modelview matrix,
// in scene units on and around the plane z = 0.
#pragma once

#include "app/view_code.h"
#include "app/view_state.h"

// Axis gizmo length used by the frame, scene units.
constexpr float kAxisLength = 0.5f;

// One whole frame: clear, an exercise's faint target if one is under way,
// the gizmo, the road, both cars with the posts, the eye's inset if shown,
// then the text (the exercise's, the matrices' and the code's) handed to the
// platform to show (app/platform.h), flush, swap. What it laid out is in
// frameLayout (app/frame_layout.h) once it returns. Leaves the modelview
// matrix as it found it.
void drawFrame();

// For drawing over the frame: pushes both matrices and loads the identity
// into both, leaving GL_MODELVIEW current; popBothMatrices undoes it.
void pushBothMatrices();
void popBothMatrices();

// The scene's pieces under the current modelview matrix: the gizmo if shown,
// the road, both cars and the posts. Leaves the matrix as it found it.
void drawScene();
void drawRoadCarsAndPosts();  // all but the gizmo

// The view as text: the projection as set, sceneOffset and the modelview
// matrix as four rows the way it reads on paper (row i holds elements i, i+4,
// i+8 and i+12 of the column-major array), in aligned columns of fixed
// decimals, never "-0.000"; then the last move: a title naming what made it
// and the product that made the modelview matrix from the one before, M, or
// for a move of the projection the projection it made, P, on one line or,
// where it is long, two.
constexpr int kViewTextLines = 14;
constexpr int kViewTextColumns = 72;  // room for each line and its end
constexpr int kViewTextWidth = 61;    // columns the widest line fills (488 pixels); the page's text is as wide
struct ViewText {
  char lines[kViewTextLines][kViewTextColumns];
};
void formatViewText(const ViewState& state, const float modelview[16], ViewText* text);
// The lines shown: up to the last that holds anything.
int viewTextLinesUsed(const ViewText& text);

// `text` appended to lines[*used] on, a word at a time, none longer than
// `width` columns where it can be helped, onto line `last` at most; *used
// ends past the last line set.
void wrapText(const char* text, int width, char (*lines)[kViewTextColumns], int* used, int last);
// Sets one line of the text, cut short at the line's end if it must be.
void setLine(char* line, const char* format, ...) __attribute__((format(printf, 2, 3)));
// v with the displays' fixed decimals (3); a value that rounds to zero prints without its sign.
constexpr int kNumberTextSize = 64;
void formatDecimals(double v, char (&out)[kNumberTextSize]);

// The code display: the calls that make the view (app/view_code.h) as they
// would stand in a program, each number at its place in its line. As GL
// calls: the projection's calls, then the modelview's by gluLookAt, then
// after a comment by glTranslatef and three glRotatef. As glm: projection by
// glm::perspective or glm::ortho, view by glm::lookAt, then after a comment
// view by glm::translate and three glm::rotate, and the vertex shader's line
// as a comment. As three.js: the camera, its position, up and lookAt, and
// where its view matrix is. Then a comment where the y turn locks the x and z
// turns together (not three.js's), then the note (codeNote) in
// kCodeNoteLines, all wrapped at kCodeTextWidth columns (kCodeWideTextWidth
// in the wider forms) where they are comments or the note.
constexpr int kCodeTextWidth = 40;
constexpr int kCodeWideTextWidth = 52;  // the glm and three.js forms', whose lines are wider
constexpr int kCodeNoteLines = 3;       // the note's lines, blank where it is shorter
constexpr int kCodeLinesMax = 22;
struct CodePlace {
  int line, column, length;  // line -1: not shown (the other projection's numbers)
};
struct CodeText {
  int count;
  int noteLine;  // the note's first line
  int pointed;   // the number pointed at, -1 for none
  char lines[kCodeLinesMax][kViewTextColumns];
  CodePlace places[kCodeNumbers];
};
void formatCodeText(const ViewState& state, const float modelview[16], CodeText* text);
// The code's lines above the note, one after another, each ending in a
// newline, with each number as near as a float holds it (nine significant
// digits) rather than in the display's decimals: a program's text that
// compiles (glm) or runs (three.js) as it stands and makes the view's
// matrices; the GL calls' need a GL context.
constexpr int kCodeProgramSize = kCodeLinesMax * kViewTextColumns + 1;
void formatCodeProgram(const ViewState& state, const float modelview[16], char (&out)[kCodeProgramSize]);
// The line under the code (ViewState::codeFocus): why the last change was
// refused, else what the number pointed at means ("eyeX: where the eye is
// ..."), else how to begin. Kept until the next call.
constexpr int kCodeNoteSize = 160;
const char* codeNote(const ViewState& state);

// The exercise under way (ViewState::practice): reached when the live view is
// within half a key step of its target: each entry of the modelview's 3 x 3
// turn within sin(2.5 degrees) of the target's, the scene origin's eye-space
// position within 0.05 of the target's, and the projection the target's if
// it fixes one.
constexpr double kReachedTurn = 0.043619387365336;  // sin(2.5 degrees)
constexpr double kReachedDistance = 0.05;           // scene units
bool practiceReached(const ViewState& state, const float modelview[16]);
// Its road, cars and posts at the target's modelview matrix and the current
// projection, in one dim colour, drawn before the live scene, which lies over it.
void drawTarget();
// The live scene under an exercise, at `modelview`, the current matrix: as
// drawScene, but while the view is reached its road, cars and posts in the
// reached colour instead of white.
void drawLiveScene(const float modelview[16]);
// Its lines, before the matrices': "Exercise N of M: " and the task, wrapped
// at kViewTextWidth columns into kTaskLines at most (with, where its arrows
// orbit and they pan now, "The arrows pan now: M makes them orbit."), then "Moves: K (par P)",
// or "Reached in K moves (par P)" and, once reached, its lesson (kLessonLines
// at most) and "Par: " with the moves par was made from; for a target from a
// link, "Exercise: " (or "Exercise N of M: " for one of a set) and the task,
// then "Moves: K" or "Reached in K moves". Returns how many lines it set,
// none with no exercise, and in *countLine, if given, the count's line.
constexpr int kTaskLines = 3;
constexpr int kLessonLines = 3;
constexpr int kPracticeLines = kTaskLines + 1 + kLessonLines + 1;
int formatPracticeText(const ViewState& state, const float modelview[16], char (*lines)[kViewTextColumns],
                       int* countLine = nullptr);

// The text a frame shows, each line with its kind: the exercise's lines (its
// title line, the task going on, the count, the lesson and par's moves) if one is under way, then
// the arrow keys' mode ("Arrows: orbit" or "Arrows: pan"), then the followed
// point's stages if they are shown (formatClipText), else the matrices'
// (titles and values) if they are shown; no lines with none of them.
enum TextKind { kTitleLine, kValueLine, kTaskLine, kCountLine, kLessonLine };
constexpr int kShownLinesMax = kPracticeLines + 1 + kViewTextLines;  // the stages' lines are fewer than the matrices'
struct ShownText {
  int count;
  TextKind kinds[kShownLinesMax];
  char lines[kShownLinesMax][kViewTextColumns];
  CodeText code;  // the code display's, none (count 0) while it is hidden
};
void gatherViewText(const ViewState& state, const float modelview[16], ShownText* shown);
// The desktop's way to show it (scene/text_over_view.cpp, the desktop's
// only): over the window's top-left corner on a dark backing, titles in
// their own colour, and the code over its bottom-left corner, the number
// pointed at in the titles' colour; each box and each number's place written
// into frameLayout. Leaves every GL state as it found it.
void drawTextOverView(const ShownText& shown);

// The eye seen from outside: its position, the direction it looks in and the
// corners of its view volume cut short (first the four at the near depth,
// then the four at the far one, each set going round), in scene units, from
// the inverse of the modelview matrix. The modelview holds only turns and
// moves, so its inverse is the turn transposed and the move undone.
constexpr double kEyeVolumeDepth = 3.0;  // how far the drawn view volume reaches from the eye, scene units
struct EyeVolume {
  double eye[3];
  double direction[3];  // unit length
  double corners[8][3];
};
void computeEyeVolume(const ViewState& state, const float modelview[16], EyeVolume* volume);

// The fixed observer of the inset, in scene units: it sees the road, the cars,
// the posts and the eye's start position (0, 0, 6).
constexpr double kObserverEye[3] = {2.25, -14.0, 10.0};
constexpr double kObserverTarget[3] = {2.25, 0.0, 2.4};
constexpr double kObserverFieldOfView = 50.0;  // vertical, degrees
constexpr double kObserverNear = 1.0;
constexpr double kObserverFar = 100.0;

// The inset over the window's bottom-right third: cleared to dark grey,
// framed, the scene from the observer with the eye at `modelview`, the
// current matrix, drawn in it; its box written into frameLayout. Leaves
// every GL state as it found it.
void drawEyeView(const float modelview[16]);
// What the two insets share: the bottom-right third's box (into *box, and
// its size), cleared, the GL state pushed and the observer's perspective
// set, false with nothing done where the window is too small; then the frame
// drawn and all popped.
struct PixelBox;
bool beginInset(PixelBox* box, int* width, int* height);
void endInset(int width, int height);

// The named points a student can follow past the eye, in scene units:
// vertices the frame draws (a car body's corner, a post's top, a road
// line's end) and the origin.
struct NamedPoint {
  const char* name;
  double at[3];
};
extern const NamedPoint kNamedPoints[kNamedPointCount];

// The followed point's stages as lines, each starting with its stage's word:
// "Point: " and its name; "object  v = (x, y, z, 1)"; "eye     M v = (...)";
// "clip    P M v = (xc, yc, zc, wc)" and under it which inequalities hold
// or fail; "NDC     clip / wc = (...)" and "window  (xw, yw) px, depth zw",
// or "clipped" on both where it lies outside the volume (behind the eye
// where wc <= 0); then t, and in orthographic projection that w stays 1.
constexpr int kClipLines = 10;
int formatClipText(const ViewState& state, const float modelview[16], char (*lines)[kViewTextColumns]);

// The observer of normalized device coordinates, in the inset's frame:
// outside the cube, looking from the direction the eye from outside looks at
// the scene from (its up, the scene's +z, is -z there, where the eye's depth
// runs along +z, as the cube's does), at a point between the eye's space
// and the cube, with the inset's perspective.
constexpr double kClipObserverDistance = 5.0;
constexpr double kClipObserverTarget[3] = {0.0, 0.0, 0.5};

// The scene in normalized device coordinates, over the window's bottom-right
// third where the eye from outside would be: the scene carried by the morph
// at the view's t (app/clip_space.h) and cut at the view volume's faces
// before GL's divide, the volume's edges (the unit cube at t = 1) and the
// followed point marked, from a fixed observer outside the cube; its box
// written into frameLayout. The followed point is marked in the view too
// (drawFollowedMark). Leaves every GL state as it found it.
void drawClipView(const float modelview[16]);
void drawFollowedMark();

// Red x, green y and blue z axes, each with a solid arrow head of its positive
// end at `length`; `full` non-zero draws each shaft from -length. Changes no
// matrix; leaves blue current and fill as the polygon mode.
void drawAxes(float length, int full);

// Three white road lines in the road's own 2-D coordinates; leaves its scale
// on the matrix and white as the current colour.
void drawRoad();

// A wire box of edges size*sx x size*sy x size*sz, centred at (tx, ty) plus
// (ox, oy) turned by `angle` degrees about z. Leaves its placement on the matrix.
void drawBox(float tx, float ty, float angle, float ox, float oy, float sx, float sy, float sz, float size);

// The first car: six boxes at the origin of the road's centre line.
void drawCar1();

// The second car, 1.5 units along +x, and the two posts.
void drawCar2();
