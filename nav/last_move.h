// The record of each move, begun and ended by the callback that makes it and
// written by the code that multiplies it: the matrices display shows the last
// one as the product that made the modelview matrix, and Undo takes the moves
// back, newest first.
#pragma once

#include "app/view_state.h"

// Only the doorway (nav/change.h) opens and closes a move.
// Opens the record of what an input is about to do, under its name ("key
// Y", "Right arrow, orbit", "left drag, orbit", "menu, Reset view"). The
// moves it runs write their side and factors into it.
void beginMove(const char* cause);
// What a move changed, as its record says.
enum MoveKind { kNoMove, kModelviewMove, kProjectionMove };
// Closes it: if a move was made, it becomes the last move and the newest one
// Undo takes back (`stepOfDrag`: with the drag under way's, as one); if
// nothing moved, nothing changes. Returns what it changed.
MoveKind endMove(bool stepOfDrag);

// A drag, from its press to its release, is one move for Undo: the moves
// closed as its steps between these (its own, and wheel notches, which a
// pinch on the page makes) are taken back together.
void beginMoveGroup();
void endMoveGroup();

// The side of the modelview matrix the move now being made is multiplied on;
// each step of a move begins here. kMoveProjection: it sets the projection's
// numbers (view.projection, applied), which the record keeps.
void recordMoveSide(MoveSide side);

// glTranslatef and glRotatef on the current matrix, each also written into the
// record as the next factor of the product; recordFactor writes one without
// multiplying, for a matrix made another way that the product equals.
void translateRecorded(float x, float y, float z);
void rotateRecorded(float degrees, char axis);
void recordFactor(const MoveFactor& factor);

// Takes back the newest move: the modelview matrix and scene offset from
// before it, exactly as kept, and a last move that says what was undone with
// the product that does it. False, and nothing changed, if there is none.
bool undoMove();
// What the menu's Undo row says now: "Undo Right arrow, orbit", or "Nothing to undo".
constexpr int kUndoLabelSize = kMoveCauseSize + 8;
const char* undoLabel();

// No move being made and no drag under way, as at start (the history is the view's).
void resetMoveRecording();
// The record of the move being made and of the drag, kept and put back
// around work on a copy of the view (an exercise's target).
struct MoveRecording {
  LastMove making;     // its record
  UndoStep movedFrom;  // the matrix, offset and projection from before it
  bool groupOpen;      // a drag is under way
  bool groupStarted;   // and has made a step, its Undo entry the newest
};
MoveRecording keptMoveRecording();
void putBackMoveRecording(const MoveRecording& kept);
// The move being made becomes the last move, but not one Undo takes back:
// Undo's history starts afresh after it (an exercise starts here).
void startMovesAfresh();
