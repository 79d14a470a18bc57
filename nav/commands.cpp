// The table of commands and what each row runs.
#include "nav/commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/gl.h"
#include "app/platform.h"
#include "app/projection.h"
#include "app/view_code.h"
#include "app/view_link.h"
#include "app/view_state.h"
#include "nav/last_move.h"
#include "nav/nav.h"
#include "scene/scene.h"

namespace {

void setAxesForm(const Command& c) { view.fullAxes = c.amount != 0.0 ? 1 : 0; }
void toggleAxes(const Command&) { toggleFlag(view.showAxes); }
void togglePanMode(const Command&) { toggleFlag(view.panMode); }
void switchProjection(const Command&) { toggleProjection(); }
void toggleMatrices(const Command&) { toggleFlag(view.showMatrices); }
// The two insets share the bottom-right corner: showing one hides the other.
void toggleEyeView(const Command&) {
  toggleFlag(view.showEyeView);
  if (view.showEyeView != 0) view.showClip = 0;
}
void toggleClip(const Command&) {
  toggleFlag(view.showClip);
  if (view.showClip != 0) view.showEyeView = 0;
}
void toggleCode(const Command&) { toggleFlag(view.showCode); }
void chooseCodeForm(const Command& c) {
  view.codeForm = static_cast<int>(c.amount);
  view.showCode = 1;
}
// Hands the code shown, or that would be, on as a program's text.
void copyTheCode(const Command&) {
  float modelview[16];
  readModelview(modelview);
  static char text[kCodeProgramSize];
  formatCodeProgram(view, modelview, text);
  handCodeOn(text);
}
void moveNearer(const Command& c) { dolly(c.amount); }
void resetTheView(const Command&) { resetView(); }
void undoTheMove(const Command&) { undoMove(); }
void goToNextExercise(const Command&) { nextExercise(); }
// Leaves the exercise, or goes back to the link's set when another is under way.
void leaveTheExercise(const Command&) {
  int at = 0;
  if (linkedSetLeft(&at) > 0) return backToLinkedSet();
  leaveExercise();
}
void openSubmenu(const Command&) {}  // the toolkit opens it; choosing its row runs nothing
void quitProgram(const Command&) {
  programEnds();
  std::exit(0);
}

// A turn about the scene's own axis through its own origin: multiplied on
// the right of the modelview matrix, so sceneOffset stays right.
void turnModel(const Command& c) {
  recordMoveSide(kMoveOnRight);
  rotateRecorded(static_cast<float>(c.amount), c.axis);
}

// An arrow key in the arrow keys' mode: about the eye's x or y axis through
// the scene origin, or a step across the screen (Up slides the scene up and
// tilts its top away, a negative turn about x).
void arrowMove(const Command& c) {
  const bool aboutY = c.axis == 'y';
  if (view.panMode != 0) {
    panBy(aboutY ? c.amount * kMoveStep : 0.0, aboutY ? 0.0 : -c.amount * kMoveStep);
  } else {
    const float turn = static_cast<float>(c.amount) * kTurnStep;
    orbitBy(aboutY ? 0.0f : turn, aboutY ? turn : 0.0f);
  }
}

void toggleFullScreen(const Command&) {
  if (isFullScreen()) {
    leaveFullScreen();
  } else {
    enterFullScreen();
  }
}

// Hands the view on as text: to start at, or as an exercise's target.
void handOn(bool asTarget) {
  float modelview[16];
  readModelview(modelview);
  char link[kViewLinkSize];
  formatViewLink(view, modelview, link);
  handViewOn(link, asTarget);
}
void linkView(const Command&) { handOn(false); }
void linkTarget(const Command&) { handOn(true); }
void addToSet(const Command&) { addViewToTeacherSet(); }
void linkSet(const Command&) { handTeacherSetOn(); }

int panMode() { return view.panMode; }
int perspective() { return view.usePerspective; }
int axesShown() { return view.showAxes; }
int matricesShown() { return view.showMatrices; }
int eyeViewShown() { return view.showEyeView; }
int codeShown() { return view.showCode; }
int clipShown() { return view.showClip; }
int codeAsGlShown() { return view.showCode != 0 && view.codeForm == kCodeAsGl ? 1 : 0; }
int codeAsGlmShown() { return view.showCode != 0 && view.codeForm == kCodeAsGlm ? 1 : 0; }
int codeAsThreeShown() { return view.showCode != 0 && view.codeForm == kCodeAsThree ? 1 : 0; }
int fullScreen() { return isFullScreen() ? 1 : 0; }
int linkedSetKept() {
  int at = 0;
  return linkedSetLeft(&at) > 0 ? 1 : 0;
}

constexpr double kHalfAxes = 0.0, kFullAxes = 1.0;  // the gizmo's form, as setAxesForm reads it

// The kinds of row, each with the fields it needs.
// A row of menu `menu` run by the characters `keys`; `amount` for its run.
constexpr Command keyRow(const char* keys, int menu, CommandEffect effect, CommandRun run, const char* label,
                         double amount = 0.0) {
  Command row = {keys, 0, menu, effect, run, label};
  row.amount = amount;
  return row;
}
// A row of menu `menu` with no key, handing back `value`.
constexpr Command menuRow(int value, int menu, CommandEffect effect, CommandRun run, const char* label) {
  return {"", value, menu, effect, run, label};
}
// A row that shows the code in form `form`, saying so while it does.
constexpr Command formRow(int form, const char* label, const char* labelShown, int (*shown)()) {
  Command row = {"", kMenuCodeAsGl + form, kMainMenu, kShows, chooseCodeForm, label};
  row.amount = form;
  row.labelWhenSet = labelShown;
  row.isSet = shown;
  return row;
}
// A row whose label says what choosing it will do: `labelWhenSet` while isSet() is 1.
constexpr Command toggled(Command row, const char* labelWhenSet, int (*isSet)()) {
  row.labelWhenSet = labelWhenSet;
  row.isSet = isSet;
  return row;
}
// A turn of `degrees` about the scene's own axis `axis`, in the turns' submenu.
constexpr Command ownTurn(const char* key, char axis, double degrees) {
  Command row = keyRow(key, kTurnMenu, kMovesView, turnModel, "About %c, %+g degrees", degrees);
  row.axis = axis;
  return row;
}
// An arrow key: named as X names it and as the page's key value; about the
// eye's `axis`, or across the screen, -1 for a negative turn or a step left or up.
constexpr Command arrowKey(const char* name, int specialKey, const char* pageKey, char axis, double direction) {
  Command row = {"", 0, -1, kMovesView, arrowMove, nullptr, axis, direction};
  row.specialKey = specialKey;
  row.name = name;
  row.pageKey = pageKey;
  return row;
}

// The menus' rows in their order, the main menu's first, then the rows no menu shows.
// clang-format off
const Command kCommands[] = {
  toggled(keyRow("Mm", kMainMenu, kShapesMoves, togglePanMode, "Pan with the arrow keys"),
          "Orbit with the arrow keys", panMode),
  toggled(keyRow("Oo", kMainMenu, kShapesMoves, switchProjection, "Perspective projection"),
          "Orthographic projection", perspective),
  toggled(keyRow("Ee", kMainMenu, kShows, toggleAxes, "Show the axes"), "Hide the axes", axesShown),
  keyRow("1", kMainMenu, kShows, setAxesForm, "Half axes", kHalfAxes),
  keyRow("2", kMainMenu, kShows, setAxesForm, "Full axes", kFullAxes),
  keyRow("P", kMainMenu, kMovesView, moveNearer, "Nearer", kMoveStep),
  keyRow("p", kMainMenu, kMovesView, moveNearer, "Farther", -kMoveStep),
  menuRow(kTurnMenuRow, kMainMenu, kHandsOver, openSubmenu, "Turn the scene"),
  toggled(menuRow(kMenuShowMatrices, kMainMenu, kShows, toggleMatrices, "Show the matrices"),
          "Hide the matrices", matricesShown),
  toggled(menuRow(kMenuShowEyeView, kMainMenu, kShows, toggleEyeView, "Show the eye from outside"),
          "Hide the eye from outside", eyeViewShown),
  toggled(menuRow(kMenuShowCode, kMainMenu, kShows, toggleCode, "Show the code"), "Hide the code", codeShown),
  formRow(kCodeAsGl, "Code as GL calls", "Code as GL calls - shown", codeAsGlShown),
  formRow(kCodeAsGlm, "Code as glm", "Code as glm - shown", codeAsGlmShown),
  formRow(kCodeAsThree, "Code as three.js", "Code as three.js - shown", codeAsThreeShown),
  menuRow(kMenuCopyCode, kMainMenu, kHandsOver, copyTheCode, "Copy the code"),
  toggled(menuRow(kMenuShowClip, kMainMenu, kShows, toggleClip, "Show normalized device coordinates"),
          "Hide normalized device coordinates", clipShown),
  menuRow(kMenuResetView, kMainMenu, kMovesView, resetTheView, "Reset view"),
  menuRow(kMenuUndo, kMainMenu, kHandsOver, undoTheMove, "Nothing to undo"),  // its row names the move (undoLabel)
  toggled(menuRow(kMenuFullScreen, kMainMenu, kHandsOver, toggleFullScreen, "Full screen"), "Leave full screen",
          fullScreen),
  menuRow(kMenuLinkView, kMainMenu, kHandsOver, linkView, "Link to this view"),
  menuRow(kPracticeMenuRow, kMainMenu, kHandsOver, openSubmenu, "Practise"),
  // Every character and special key without a command of its own runs this one.
  keyRow("q\x1b", kMainMenu, kEndsProgram, quitProgram, "Quit"),
  ownTurn("X", 'x', kTurnStep),
  ownTurn("x", 'x', -kTurnStep),
  ownTurn("Y", 'y', kTurnStep),
  ownTurn("y", 'y', -kTurnStep),
  ownTurn("Z", 'z', kTurnStep),
  ownTurn("z", 'z', -kTurnStep),
  menuRow(kMenuNextExercise, kPracticeMenu, kHandsOver, goToNextExercise, "Next exercise"),
  toggled(menuRow(kMenuLeaveExercise, kPracticeMenu, kHandsOver, leaveTheExercise, "Leave the exercise"),
          "Back to the set", linkedSetKept),  // says where in the set (nav/menu.cpp)
  menuRow(kMenuLinkTarget, kPracticeMenu, kHandsOver, linkTarget, "Link to this view as an exercise"),
  menuRow(kMenuAddToSet, kPracticeMenu, kHandsOver, addToSet, "Add this view to the set"),  // says how many it holds
  menuRow(kMenuLinkSet, kPracticeMenu, kHandsOver, linkSet, "Link to the set as exercises"),
  arrowKey("Left", GLUT_KEY_LEFT, "ArrowLeft", 'y', -1),
  arrowKey("Up", GLUT_KEY_UP, "ArrowUp", 'x', -1),
  arrowKey("Right", GLUT_KEY_RIGHT, "ArrowRight", 'y', 1),
  arrowKey("Down", GLUT_KEY_DOWN, "ArrowDown", 'x', 1),
};
// clang-format on
constexpr int kCommandCount = static_cast<int>(sizeof kCommands / sizeof kCommands[0]);

const Command& quitCommand() {
  for (const Command& command : kCommands)
    if (command.effect == kEndsProgram) return command;
  return kCommands[0];  // not reached: the table has it
}

// The special keys the toolkit defines besides the arrows: each ends the program.
bool isQuitSpecialKey(int key) {
  return (key >= GLUT_KEY_F1 && key <= GLUT_KEY_F12) || (key >= GLUT_KEY_PAGE_UP && key <= GLUT_KEY_INSERT);
}

constexpr int kLabelSize = 64;

// A key's hint: its keys by name, a letter bound in both cases once, in upper case.
void appendHint(const char* keys, char* out, std::size_t size) {
  if (keys[0] == '\0') return;
  std::size_t used = std::strlen(out);
  std::snprintf(out + used, size - used, " (");
  for (const char* k = keys; *k != '\0'; ++k) {
    const bool lowerOfBoth = *k >= 'a' && *k <= 'z' && std::strchr(keys, *k - 'a' + 'A') != nullptr;
    if (lowerOfBoth) continue;
    used = std::strlen(out);
    const char* separator = out[used - 1] == '(' ? "" : ", ";
    if (*k == '\x1b') {
      std::snprintf(out + used, size - used, "%sEscape", separator);
    } else {
      std::snprintf(out + used, size - used, "%s%c", separator, *k);
    }
  }
  used = std::strlen(out);
  std::snprintf(out + used, size - used, ")");
}

}  // namespace

int commandCount() { return kCommandCount; }
const Command& commandAt(int index) { return kCommands[index]; }

const Command& commandOfKey(unsigned char key) {
  for (const Command& command : kCommands)
    if (key != 0 && std::strchr(command.keys, key) != nullptr) return command;
  return quitCommand();
}

const Command* commandOfSpecialKey(int key) {
  if (isQuitSpecialKey(key)) return &quitCommand();
  for (const Command& command : kCommands)
    if (command.specialKey != 0 && command.specialKey == key) return &command;
  return nullptr;
}

const Command& dollyCommand(bool nearer) {
  for (const Command& command : kCommands)
    if (command.run == moveNearer && (command.amount > 0) == nearer) return command;
  return quitCommand();  // not reached: the table has both
}

int commandValue(const Command& command) {
  return command.keys[0] != '\0' ? static_cast<unsigned char>(command.keys[0]) : command.value;
}

const Command* commandOfValue(int value) {
  for (const Command& command : kCommands)
    if (command.menu >= 0 && commandValue(command) == value) return &command;
  return nullptr;
}

const Command* commandNamed(const char* word) {
  for (const Command& command : kCommands) {
    if (command.name != nullptr && std::strcmp(command.name, word) == 0) return &command;
    if (word[0] != '\0' && word[1] == '\0' && std::strchr(command.keys, word[0]) != nullptr) return &command;
  }
  return nullptr;
}

// The labels are made once from the table: they are constant for the run.
const char* commandLabel(const Command& command, bool whenSet) {
  static char labels[kCommandCount][2][kLabelSize];
  const char* format = whenSet ? command.labelWhenSet : command.label;
  if (command.menu < 0 || format == nullptr) return nullptr;
  char* label = labels[&command - kCommands][whenSet ? 1 : 0];
  if (label[0] == '\0') {
    std::snprintf(label, kLabelSize, format, command.axis, command.amount);
    appendHint(command.keys, label, kLabelSize);
  }
  return label;
}

const char* commandLabelNow(const Command& command) {
  const bool set = command.isSet != nullptr && command.isSet() != 0;
  return commandLabel(command, set);
}

void runCommand(const Command& command) { command.run(command); }

bool forEachMoveWord(const char* moves, bool (*each)(const Command&, void*), void* context) {
  char word[32];
  int used = 0;
  for (const char* at = moves; std::sscanf(at, " %31s%n", word, &used) == 1; at += used) {
    char* times = std::strchr(word, '*');
    const long count = times != nullptr ? std::strtol(times + 1, nullptr, 10) : 1;
    if (times != nullptr) *times = '\0';
    const Command* command = commandNamed(word);
    if (command == nullptr || count < 1 || count > 360) return false;
    for (long i = 0; i < count; ++i)
      if (!each(*command, context)) return false;
  }
  return true;
}
