// Exercises: the built-in table, each a view to reach made by its moves from
// the starting view, and the menu's commands that start, leave and go on.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/gl.h"
#include "app/platform.h"
#include "app/projection.h"
#include "app/startup.h"
#include "app/view_link.h"
#include "app/view_state.h"
#include "nav/change.h"
#include "nav/commands.h"
#include "nav/nav.h"
#include "scene/scene.h"

namespace {

// Easiest first, one idea at a time. `moves` in the gallery's words: X key
// names (Left, Right, Up, Down, or a character), each with an optional *N.
const Exercise kExercises[] = {
    {"Orbit", "Turn the scene to the right about its origin with the arrow keys.", "Right*6",
     "Right turned the scene about the screen's vertical axis through its origin: M = T(s) Ry(5) T(-s) M."},
    {"Tilt", "Tilt the scene so that its top goes away from you, with the arrow keys.", "Up*6",
     "Up turned the scene about the screen's horizontal axis through its origin, a negative turn about x."},
    {"Nearer", "Bring the scene nearer until it lies on the faint one.", "P*12",
     "P moved the scene 0.1 nearer along the eye's z axis each time; in perspective nearer is larger."},
    {"Farther", "Move the scene farther away.", "p*20",
     "p moved the scene along the eye's z axis, away from you: in perspective its size goes as one over its depth."},
    {"Pan", "Slide the scene left and up without turning it: M makes the arrows pan.", "m Left*8 Up*5",
     "In pan mode the arrows slid the scene across the screen, and sceneOffset moved with it; its turn stayed."},
    {"Orthographic", "Switch to the orthographic projection, then tilt the scene about its own x axis.", "o X*9",
     "The orthographic projection shrinks nothing with depth: the tilted road's far end is as wide as its near one."},
    {"Own axis x", "Turn the scene about its own red x axis, with X or x.", "X*9",
     "X turned the scene about its own red axis, M = M Rx(5): a turn multiplied on the right of the modelview."},
    {"Own axis z", "Spin the scene about its own blue z axis, with Z or z.", "Z*9",
     "Z spun the scene about its own blue axis, which points at you from the start, so it turned in the screen."},
    {"Alike at start", "Turn the scene about its own green y axis: from the start Y looks like Right.", "Y*6",
     "From the start the green axis is the screen's vertical one, so Y and Right look alike: exercise 12 parts them."},
    {"Order: x then z", "Turn about the scene's own x axis first, then about its own z axis.", "X*6 Z*6",
     "X then Z is M Rx Rz: the z turn was about the axis the x turn had tilted; exercise 11 takes the other order."},
    {"Order: z then x", "The same turns in the other order: about z first, then about x.", "Z*6 X*6",
     "Z then X reached another view than X then Z (exercise 10): turns do not commute, the order is the product's."},
    {"Eye after a tilt", "Tilt with X, then turn with Right, about the screen's vertical axis.", "X*9 Right*6",
     "Right turned the tilted road about the screen's vertical axis, where Y would have turned it about its own "
     "green axis: exercise 13 shows that."},
    {"Own axis after a tilt", "The same tilt, then turn about the scene's own y axis: not what Right does now.",
     "X*9 Y*6",
     "Y turned the tilted road about its own green axis, which the tilt took with it, where Right turns about the "
     "screen's: exercise 12 shows that."},
    {"A view from the side", "Stand the road on its edge with X, turn it 45 degrees with Right, then move it back.",
     "X*18 Right*9 p*10",
     "Edge-on, Right still turned the road about the screen's vertical axis, and p moved it back along the view."},
    {"Drive along", "Pan the scene down, bring it nearer, then orbit it to the left.", "m Down*6 m P*15 Left*4",
     "The orbit turned about the scene origin where the pan and P had left it, not about the window's centre."},
};
// The table's row count: exercise numbers run from 1 to it, the reached flags are sized by it, and
// the resume text's string of 0s and 1s must have exactly this many characters.
constexpr int kExerciseCount = static_cast<int>(sizeof kExercises / sizeof kExercises[0]);

// The exercises reached during the run, the targets a link gave (kept for
// the run, whatever exercise is under way), and the teacher's set being made.
struct PracticeRecord {
  // Indexed by exercise number minus one. Only built-in exercises are noted here, never a link's
  // targets.
  bool reached[kExerciseCount];
  int linkedCount;
  int linkedAt;  // the set's target under way or last left, 1 to linkedCount
  // Each of the link's targets as a modelview matrix and a perspective flag, copied in at its
  // start. startLinked reads them back by target number minus one.
  float linkedTargets[kLinkTargetsMax][16];
  int linkedProjections[kLinkTargetsMax];
  // The teacher's set as formatted view-link texts. setSize of them are filled, and the rest stay
  // zeroed.
  int setSize;
  char set[kLinkTargetsMax][kViewLinkSize];
};
// Zeroed at start; resetPractice puts back exactly this.
PracticeRecord record = {};

// Starts target `number` (1 to linkedCount) of the link's set.
void startLinked(int number) {
  // A linked target has par 0 and no lesson or moves. Its matrix and projection are copied from
  // the record just below.
  Practice practice = {number, record.linkedCount, true, "Reach the faint view.", 0, nullptr, nullptr, {}, -1, false};
  record.linkedAt = number;
  std::memcpy(practice.target, record.linkedTargets[number - 1], sizeof practice.target);
  practice.projection = record.linkedProjections[number - 1];
  // The move count restarts before the practice is set, so Undo cannot go back past the target's
  // start.
  startMovesAfresh();
  view.practice = practice;
}

// Counts only commands that move the view, so a switch such as m adds nothing to the par. It
// returns true for every command, so no word is refused.
bool countMove(const Command& command, void* par) {
  if (command.effect == kMovesView) ++*static_cast<int*>(par);
  return true;
}

// What the moves do with the arrow keys: press one, switch their mode.
struct ArrowsUse {
  bool arrows;
  bool switched;
};
// Walks the moves to see whether they use an arrow key at all, and whether any command runs what m
// runs, which switches the arrows' mode.
bool noteArrows(const Command& command, void* use) {
  auto* u = static_cast<ArrowsUse*>(use);
  u->arrows = u->arrows || command.specialKey != 0;
  u->switched = u->switched || command.run == commandOfKey('m').run;
  return true;
}

// Built-in exercise `number` (1 to kExerciseCount), its target made by its moves.
Practice builtInExercise(int number) {
  // number must already be within 1 to kExerciseCount; startExercise checks it through exerciseAt,
  // and readResume checks it before resume.
  const Exercise& exercise = kExercises[number - 1];
  Practice practice = {
      number, kExerciseCount, false, exercise.task, exercisePar(exercise), exercise.lesson, exercise.moves, {},
      -1,     false};
  // The projection stays -1 unless a switch among the moves changes it. For example, "o X*9" fixes
  // the orthographic projection.
  targetOfMoves(exercise.moves, practice.target, &practice.projection);
  ArrowsUse use = {};
  forEachMoveWord(exercise.moves, noteArrows, &use);
  // The arrows orbit only when they are pressed and their mode is never switched. "Right*6" gives
  // true; "m Left*8 Up*5" and "o X*9" give false.
  practice.arrowsOrbit = use.arrows && !use.switched;
  return practice;
}

// One command of the moves, on the view being made: only the moves and the
// switches that shape them (the arrow keys' mode, the projection).
bool applyMove(const Command& command, void* projectionChanged) {
  // Returning false for any other command makes targetOfMoves report its moves as not known.
  if (command.effect != kMovesView && command.effect != kShapesMoves) return false;
  const int before = view.usePerspective;
  // Runs through the doorway with an empty cause, on the scratch view that targetOfMoves set up.
  makeCommandChange("", command);
  // Any change sets the flag, even one undone later. With "o o", the projection reported is the
  // starting one, not -1.
  if (view.usePerspective != before) *static_cast<bool*>(projectionChanged) = true;
  return true;
}

}  // namespace

int exerciseCount() { return kExerciseCount; }

const Exercise* exerciseAt(int number) {
  return number >= 1 && number <= kExerciseCount ? &kExercises[number - 1] : nullptr;
}

bool targetOfMoves(const char* moves, float target[16], int* projection) {
  // Shared by every call. It holds the live view while the moves run on kStartViewState.
  static ViewState live;  // a copy of the whole state: large for the stack
  live = view;
  // The move record, savedModelview and the GL modelview stack are all kept aside here, so the
  // moves can write them freely.
  const MoveRecording recording = keptMoveRecording();
  float scratch[16];
  std::memcpy(scratch, savedModelview, sizeof scratch);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glPushAttrib(GL_VIEWPORT_BIT);  // the scratch state's displays may lay the view out otherwise
  view = kStartViewState;
  // The window sizes carry over from the live view, so the moves are made in the same window
  // shape.
  view.windowWidth = live.windowWidth;
  view.windowHeight = live.windowHeight;
  view.wholeWidth = live.wholeWidth;
  placeScene();
  bool projectionChanged = false;
  const bool known = forEachMoveWord(moves, applyMove, &projectionChanged);
  *projection = projectionChanged ? view.usePerspective : -1;
  // Read before the pop, while the modelview is still the one the moves made.
  readModelview(target);
  // The restoring runs in reverse: matrix and viewport, then the view, the move record and
  // savedModelview. Last comes applyProjection, called after the live view is back.
  glPopMatrix();
  glPopAttrib();
  view = live;
  putBackMoveRecording(recording);
  std::memcpy(savedModelview, scratch, sizeof scratch);
  applyProjection();
  return known;
}

// The par is the number of view moves. For example, "m Left*8 Up*5" gives 13, because m is a
// switch.
int exercisePar(const Exercise& exercise) {
  int par = 0;
  forEachMoveWord(exercise.moves, countMove, &par);
  return par;
}

void startExercise(int number) {
  if (exerciseAt(number) == nullptr) return;
  // The target is made first. targetOfMoves leaves the live state as it found it, so the reset
  // below is unaffected.
  const Practice practice = builtInExercise(number);
  resetView();
  // toggleProjection flips the projection, so it runs only when orthographic is in use; every
  // built-in exercise then starts in perspective.
  if (view.usePerspective == 0) toggleProjection();
  startMovesAfresh();
  view.practice = practice;
}

void startLinkedExercises(const ViewLink* targets, int count) {
  // count is clamped to 0 to kLinkTargetsMax. A count of 0 or less empties the set and starts
  // nothing, leaving any practice under way as it is.
  record.linkedCount = std::min(std::max(count, 0), kLinkTargetsMax);
  for (int i = 0; i < record.linkedCount; ++i) {
    std::memcpy(record.linkedTargets[i], targets[i].modelview, sizeof record.linkedTargets[i]);
    // The projection kept is the link's perspective flag.
    record.linkedProjections[i] = targets[i].flags[kLinkPerspective];
  }
  if (record.linkedCount > 0) startLinked(1);
}

void nextExercise() {
  const Practice& now = view.practice;
  // A set of more than one target goes round: target 3 of 3 goes on to 1. A one-target link falls
  // to the branch below and starts built-in exercise 1.
  if (now.linked && now.of > 1) {
    resetView();
    startLinked(now.number % now.of + 1);
  } else {
    // Built-in exercises go round too: 15 goes on to 1. With no exercise (number 0), the first
    // starts.
    startExercise(!now.linked && now.number >= 1 ? now.number % kExerciseCount + 1 : 1);
  }
}

// Only the practice is cleared. The record keeps the link's set, so linkedSetLeft can still offer
// the way back.
void leaveExercise() { view.practice = {}; }

int linkedSetLeft(int* at) {
  // Returns 0 with no set, or while one of its targets is under way; *at is then left untouched.
  if (record.linkedCount == 0 || view.practice.linked) return 0;
  *at = record.linkedAt;
  return record.linkedCount;
}

void backToLinkedSet() {
  int at = 0;
  if (linkedSetLeft(&at) == 0) return;
  resetView();
  startLinked(at);
}

bool exerciseReachedInRun(int number) { return number >= 1 && number <= kExerciseCount && record.reached[number - 1]; }

void notePracticeReached(const float modelview[16]) {
  // Only a built-in exercise under way is noted; a linked target or none is skipped.
  if (view.practice.linked || view.practice.number < 1) return;
  if (practiceReached(view, modelview)) record.reached[view.practice.number - 1] = true;
}

int teacherSetSize() { return record.setSize; }

void addViewToTeacherSet() {
  char said[64];
  // The set is checked for room before a slot is written; a full set only says so.
  if (record.setSize >= kLinkTargetsMax) {
    std::snprintf(said, sizeof said, "The set is full: %d of %d, link it first", record.setSize, kLinkTargetsMax);
    return sayStatus(said);
  }
  float modelview[16];
  readModelview(modelview);
  // Formats the live view into the next free slot, then counts it.
  formatViewLink(view, modelview, record.set[record.setSize++]);
  std::snprintf(said, sizeof said, "Added: %d of %d in the set", record.setSize, kLinkTargetsMax);
  sayStatus(said);
}

void handTeacherSetOn() {
  const char* links[kLinkTargetsMax];
  for (int i = 0; i < record.setSize; ++i) links[i] = record.set[i];
  // An empty set hands nothing on and only says so.
  if (record.setSize == 0) return sayStatus("The set is empty: add a view first");
  handTargetsOn(links, record.setSize);
}

// Clears the reached flags, the link's set and the teacher's set alike.
void resetPractice() { record = {}; }

namespace {

// The text of what is under way: a line a part, each a word and what follows it.
constexpr std::size_t kResumeLineSize = kViewLinkSize + 16;
// Room for one view line, one practice line, and up to kLinkTargetsMax target lines and set lines.
constexpr int kResumeLinesMax = 2 + 2 * kLinkTargetsMax;
constexpr int kMovesMax = 1000000;

// A target of the link's set as a view's text: its matrix and projection.
void formatTarget(int i, char (&out)[kViewLinkSize]) {
  // Built on the starting state, so only the target's projection and matrix shape its text.
  ViewState target = kStartViewState;
  target.usePerspective = record.linkedProjections[i];
  formatViewLink(target, record.linkedTargets[i], out);
}

// What a text of what was under way holds, read in full before any of it is used.
struct Resumed {
  ViewLink view;
  int targetCount;
  ViewLink targets[kLinkTargetsMax];
  int setSize;
  char set[kLinkTargetsMax][kViewLinkSize];
  int number, linked, moves, linkedAt;
  char reached[64];  // a 0 or 1 for each exercise
};

bool readResumeLine(const char* line, Resumed* r, bool* sawView, bool* sawPractice) {
  const char* problem = nullptr;
  char word[16] = "";
  int used = 0;
  // The word is at most 15 characters. %n after the space gives where the rest of the line starts.
  if (std::sscanf(line, "%15s %n", word, &used) != 1) return false;
  const char* rest = line + used;
  // Only the first view line is taken; a second is refused and fails the whole text.
  if (std::strcmp(word, "view") == 0 && !*sawView) {
    *sawView = true;
    return parseViewLink(rest, &r->view, &problem);
  }
  // A target line past kLinkTargetsMax is not taken here. It then fails the practice test below,
  // so too many targets refuse the text.
  if (std::strcmp(word, "target") == 0 && r->targetCount < kLinkTargetsMax)
    return parseViewLink(rest, &r->targets[r->targetCount++], &problem);
  if (std::strcmp(word, "set") == 0 && r->setSize < kLinkTargetsMax) {
    ViewLink read;
    // A set line must parse as a link and also fit in a slot with its terminator. It is kept as
    // the text itself.
    if (!parseViewLink(rest, &read, &problem) || std::strlen(rest) >= kViewLinkSize) return false;
    std::snprintf(r->set[r->setSize++], kViewLinkSize, "%s", rest);
    return true;
  }
  if (std::strcmp(word, "practice") != 0 || *sawPractice) return false;
  *sawPractice = true;
  int end = 0;
  // There must be four integers and a run of 0s and 1s, with nothing after it. For example, "3 0
  // 12 0" followed by 15 digits is read whole.
  const int read =
      std::sscanf(rest, "%d %d %d %d %63[01]%n", &r->number, &r->linked, &r->moves, &r->linkedAt, r->reached, &end);
  return read == 5 && rest[end] == '\0' && std::strlen(r->reached) == kExerciseCount;
}

bool readResume(const char* text, Resumed* r) {
  bool sawView = false, sawPractice = false;
  char line[kResumeLineSize];
  for (const char* at = text; *at != '\0';) {
    // The text is split at newlines, and a final newline is allowed. A blank line fails, because
    // sscanf finds no word in it.
    const std::size_t length = std::strcspn(at, "\n");
    if (length >= sizeof line) return false;
    std::memcpy(line, at, length);
    line[length] = '\0';
    if (!readResumeLine(line, r, &sawView, &sawPractice)) return false;
    at += length + (at[length] == '\n' ? 1 : 0);
  }
  // Both a view line and a practice line are required, and the move count must lie within 0 to
  // kMovesMax.
  if (!sawView || !sawPractice || r->moves < 0 || r->moves > kMovesMax) return false;
  // linkedAt is checked only when there are targets; with none, resume sets it to 0.
  if (r->targetCount > 0 && (r->linkedAt < 1 || r->linkedAt > r->targetCount)) return false;
  // A linked practice must name one of the text's targets. A built-in practice may be 0 for none,
  // or up to kExerciseCount.
  if (r->linked == 1) return r->number >= 1 && r->number <= r->targetCount;
  return r->linked == 0 && r->number >= 0 && r->number <= kExerciseCount;
}

void resume(const void* resumed) {
  const Resumed& r = *static_cast<const Resumed*>(resumed);
  placeView(r.view);
  // This replaces the link's set and, when there are targets, starts target 1. The practice is
  // cleared below, so the one under way is started explicitly.
  startLinkedExercises(r.targets, r.targetCount);
  record.setSize = r.setSize;
  std::memcpy(record.set, r.set, sizeof record.set);
  for (int i = 0; i < kExerciseCount; ++i) record.reached[i] = r.reached[i] == '1';
  startMovesAfresh();
  view.practice = {};
  // startLinked leaves the placed view as it is, and it moves linkedAt, which is put back last.
  if (r.linked == 1) startLinked(r.number);
  // The built-in exercise is set without resetView, so the view keeps the text's placement.
  if (r.linked == 0 && r.number > 0) view.practice = builtInExercise(r.number);
  // Set after both starts, which zero the count, so the resumed practice keeps its count of moves.
  view.undo.made = r.moves;
  record.linkedAt = r.targetCount > 0 ? r.linkedAt : 0;
}

}  // namespace

const char* resumeText() {
  // The same buffer is used on every call; the next call overwrites the text it returned.
  static char text[kResumeLinesMax * kResumeLineSize];
  char link[kViewLinkSize];
  float modelview[16];
  readModelview(modelview);
  formatViewLink(view, modelview, link);
  int used = std::snprintf(text, sizeof text, "view %s\n", link);
  for (int i = 0; i < record.linkedCount; ++i) {
    formatTarget(i, link);
    used += std::snprintf(text + used, sizeof text - used, "target %s\n", link);
  }
  char reached[kExerciseCount + 1] = {};
  for (int i = 0; i < kExerciseCount; ++i) reached[i] = record.reached[i] ? '1' : '0';
  // The fields are number, linked flag, moves, linkedAt and reached, in the order readResumeLine
  // expects. The lines may come in any order except that view and practice appear only once.
  used += std::snprintf(text + used, sizeof text - used, "practice %d %d %d %d %s\n", view.practice.number,
                        view.practice.linked ? 1 : 0, view.undo.made, record.linkedAt, reached);
  for (int i = 0; i < record.setSize; ++i)
    used += std::snprintf(text + used, sizeof text - used, "set %s\n", record.set[i]);
  return text;
}

bool resumeFrom(const char* text) {
  // Shared by every call; it is zeroed before each read.
  static Resumed read;  // large for the stack
  read = {};
  // The whole text is read and checked before anything changes, so a text that is refused leaves
  // the state untouched.
  if (text == nullptr || !readResume(text, &read)) return false;
  // The doorway runs resume under the cause "start again".
  makeChange("start again", resume, &read);
  return true;
}
