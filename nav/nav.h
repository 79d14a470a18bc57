// View navigation, all that the toolkit's input callbacks run: the key
// callbacks (nav/keys.cpp), the eye-space moves (nav/camera.cpp), the
// mouse's callbacks (nav/mouse.cpp), the right-button menu (nav/menu.cpp),
// the exercises (nav/practice.cpp) and the code's numbers (nav/code_edit.cpp).
// Each change they make goes through one doorway (nav/change.h).
#pragma once

constexpr double kMoveStep = 0.1;  // pan and dolly step, scene units
constexpr float kTurnStep = 5.0f;  // orbit and model-axis turn step, degrees

// Special-key callback: the arrows orbit the scene about its origin, or pan
// it when panMode is 1; the listed unbound keys end the program; any other
// code the toolkit reports (modifier keys alone, Num Lock, keypad keys) is
// ignored. What each key runs is its row of nav/commands.h.
void onSpecialKey(int key, int x, int y);

// Moves the scene along the eye's z axis by dz (+0.1 nearer, -0.1 farther).
void dolly(double dz);

// The eye-space moves the arrow keys and the mouse share. orbitBy turns the
// scene through the scene origin about the eye's y axis by degreesY, then
// about its x axis by degreesX (a zero turn is left out); panBy slides it
// across the screen and moves sceneOffset with it. Each move multiplies the
// modelview matrix through the move's record (nav/last_move.h), which it
// also writes, and uses savedModelview as its scratch.
void orbitBy(float degreesX, float degreesY);
void panBy(double dx, double dy);

// Back to the starting view: the scene 6 units in front of the eye, no turns,
// both projections' numbers as at start. Which projection is in use, the
// gizmo and the arrow-key mode stay as they are.
void resetView();

// Mouse: a left drag orbits, a middle drag or a left drag with Shift pans,
// the wheel moves nearer (away from the user) or farther (towards the user).
constexpr double kDragTurnPerHeight = 180.0;  // degrees for a drag across the window's height
// The toolkit reports a wheel notch as a press and release of a button: the
// X server's buttons 4 (away from the user) and 5 (towards), GLUT's 3 and 4.
constexpr int kWheelAwayButton = 3;
constexpr int kWheelTowardsButton = 4;
void onMouseButton(int button, int state, int x, int y);
void onMouseDrag(int x, int y);
// The pointer moved with no button held: the code display's number under it
// is the one pointed at. A left drag that starts on a number changes it and
// the wheel over one steps it (setCodeNumber and the rest, below).
void onMousePassive(int x, int y);
// onMouseButton with the Shift state given rather than asked of the toolkit.
void mouseButton(int button, int state, bool shift, int x, int y);
// A pinch on a touch screen, in the drag under way (the page's two fingers):
// fingers `scale` times as far apart as at its press ask for the scene at
// 1 / scale of its depth then, round((1 - 1 / scale) x depth / 0.1) wheel
// notches in all from the press, at most kPinchStepsMax either way. A scale
// that is not a positive number is ignored.
constexpr double kPinchStepsMax = 1000.0;
void pinchTo(double scale);
// No drag under way, as at start.
void resetMouse();

// The right-button menu: the rows of the table of commands (nav/commands.h)
// in its order, the turns about the scene's own axes and the exercises in
// submenus. A row's value is its key's character, so a choice runs exactly
// what its key runs; the rows without a key have values above 255.
constexpr int kMenuResetView = 256;
constexpr int kMenuShowMatrices = 257;
constexpr int kMenuShowEyeView = 258;
constexpr int kMenuUndo = 259;        // takes back the last move (nav/last_move.h)
constexpr int kMenuFullScreen = 260;  // the view fills the screen, or leaves it
constexpr int kMenuLinkView = 261;    // hands the view on as text (app/view_link.h)
constexpr int kMenuNextExercise = 262;
constexpr int kMenuLeaveExercise = 263;
constexpr int kMenuLinkTarget = 264;  // hands the view on as the target of an exercise
constexpr int kMenuAddToSet = 265;    // adds the view to the teacher's set of targets
constexpr int kMenuLinkSet = 266;     // hands the teacher's set on as one link
constexpr int kMenuShowCode = 267;    // the calls that make the view, each number live
constexpr int kMenuShowClip = 268;    // normalized device coordinates and a point's stages
constexpr int kMenuCodeAsGl = 269;    // + the form (app/view_code.h's CodeForm): the code in that form, shown
constexpr int kMenuCopyCode = 272;    // hands the code on as the text of a program
constexpr int kMenuExercise = 300;    // + n: starts exercise n
void onMenu(int value);
// Keeps the toggling entries' labels, and Undo's, saying what they will do
// now; the doorway (nav/change.h) calls it after every change.
void refreshMenu();
// The menu closed and the labels following the state, as at start.
void resetMenu();
// The view has entered or left full screen (on the page also by the browser's
// own way out, Escape): the labels follow.
void onFullScreenChanged();
// The label the main menu shows now for the entry of `value`; null if it has
// none or the menu is not made yet.
const char* menuLabel(int value);

// The menus' rows, as the table of commands and of exercises make them, for tools and
// tests that find a row: menu kMainMenu, kTurnMenu or kPracticeMenu, rows top
// to bottom. A row's value is what choosing it runs (kTurnMenuRow and
// kPracticeMenuRow for the main menu's rows that open the others); a toggling
// row has a second label, shown while its flag is set, else null.
constexpr int kMainMenu = 0;
constexpr int kTurnMenu = 1;
constexpr int kPracticeMenu = 2;
constexpr int kTurnMenuRow = -1;
constexpr int kPracticeMenuRow = -2;
int menuRowCount(int menu);
int menuRowValue(int menu, int row);
const char* menuRowLabel(int menu, int row);
const char* menuRowLabelWhenSet(int menu, int row);

// Registers the mouse's callbacks, then the menu (registerMenu).
void registerMouse();
// Makes the menu and attaches it to the right button, with its entry and status callbacks.
void registerMenu();

// Exercises: a view to reach (ViewState::practice), drawn faint under the
// live one. A built-in exercise's target is made by its moves from the
// starting view, in the gallery's words ("Right*6 Up*4", "m Left*8").
struct Exercise {
  const char* title;   // its menu row
  const char* task;    // what to do, one sentence
  const char* moves;   // the moves that make its target
  const char* lesson;  // what the view shows once reached, one sentence
};
int exerciseCount();
// Exercise `number`, 1 to exerciseCount(); null for any other number.
const Exercise* exerciseAt(int number);
// Its par: the moves Undo would take back among its own moves (the arrow
// keys' mode and the projection switches are none), as the count counts them.
int exercisePar(const Exercise& exercise);
// The modelview matrix the moves make from the starting view, and the
// projection they fix (-1 if they switch none); false if a word is not one
// of the moves or the switches that shape them (nav/commands.h). Made on a
// copy of the whole view state: the view, the matrices, savedModelview and
// the record of the move being made are after it exactly as before.
bool targetOfMoves(const char* moves, float target[16], int* projection);
// Starts exercise `number` from the starting view in perspective, its moves
// counted from 0: Undo goes back no further. Nothing for any other number.
void startExercise(int number);
// Starts the first of the `count` targets a link gave (at most
// kLinkTargetsMax, app/view_link.h), from the view as it is; Next goes
// through them in order. A link of one target: Next goes on to the built-in
// exercises.
struct ViewLink;
void startLinkedExercises(const ViewLink* targets, int count);
// The exercise after the one under way (the first after the last or none).
void nextExercise();
void leaveExercise();
// The link's set when another exercise or none is under way: how many
// targets it has (0: none, or it is under way) and, in *at, the one left.
int linkedSetLeft(int* at);
// Starts again at that target, from the starting view.
void backToLinkedSet();
// Whether built-in exercise `number` has been reached during the run; the
// doorway notes the exercise under way reached after every change, with the
// modelview matrix as it is then (notePracticeReached).
bool exerciseReachedInRun(int number);
void notePracticeReached(const float modelview[16]);
// The teacher's set: views added one by one (at most kLinkTargetsMax), handed
// on together as one link of targets (app/platform.h).
int teacherSetSize();
void addViewToTeacherSet();
void handTeacherSetOn();
// No exercise reached, no set made, as at start.
void resetPractice();
// What is under way, as text to start again at (the page's Start again):
// the view as a link holds it, the link's set and the target left, the
// exercise under way and its count of moves, the exercises reached and the
// teacher's set. resumeFrom puts it all back, through the doorway, and
// returns true; a text not of that form changes nothing and returns false.
const char* resumeText();
bool resumeFrom(const char* text);

// Past the eye (app/clip_space.h): the inset's t, set (kept within 0 to 1;
// false for a number that is none, or no change) or stepped by tenths, and
// the named point followed (false for none of them, or no change); each a
// change of what is shown, never a move. A click that moves nothing picks
// the named point nearest to it within kPickPixels, if any
// (namedPointAt: -1 for none), while the display is shown.
constexpr double kPickPixels = 12.0;
constexpr double kMorphPerPixel = 0.005;  // a drag sideways on the inset
bool setClipMorph(double t);
bool stepClipMorph(int steps);
bool followNamedPoint(int point);
int namedPointAt(int x, int y);

// Keyboard callback: toggles, the projection, the dolly, the model-axis
// turns, each its row of nav/commands.h; every character without a row of
// its own ends the program.
void onKey(unsigned char key, int x, int y);

// The code display's numbers (app/view_code.h), each change one move that
// Undo takes back and an exercise counts: a value set or typed, a step (the
// wheel, Up and Down) or a drag sideways from a press, right for more. The
// view is remade from the calls with the change; a value that would not make
// a view is refused, and nothing changes but the note, which says why. A drag
// stays at its last sound value. Each returns whether the view changed.
constexpr double kCodeDragUnits = 0.01;   // scene units a pixel of drag
constexpr double kCodeDragDegrees = 0.5;  // degrees a pixel of drag
constexpr int kCodeStepPixels = 10;       // a step is as much as 10 pixels of drag
bool setCodeNumber(int number, double value);
bool typeCodeNumber(int number, const char* text);
bool stepCodeNumber(int number, int steps);
void pressCodeNumber(int number);
bool dragCodeNumber(double pixels);
void releaseCodeNumber();
// The number under the pointer or the focus, -1 for none: the note says what
// it means (ViewState::codeFocus, scene/scene.h's codeNote).
void pointAtCodeNumber(int number);
// No number dragged, as at start.
void resetCodeEdit();
