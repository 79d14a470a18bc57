// The one doorway of every change to the view's state, whatever input makes
// it: keys, menu rows, the wheel, a drag's steps, a pinch, the code's
// numbers, Reset view, Undo, an exercise's target and the start from a link.
#pragma once

#include "nav/last_move.h"

struct Command;

// How a change stands to the drag under way: a move of its own, or one step
// of the drag's, which Undo takes back with the rest of the drag.
enum ChangePart { kWholeChange, kDragStep };

// Opens the move under `cause`, runs `run(what)`, closes the move with the
// kind it turned out to be (the modelview changed, the projection changed,
// or neither: a display, a switch, the axes), then does what follows every
// change: marks the exercise under way if it is now reached and brings the
// menu's labels up to date. Returns the kind.
using ChangeRun = void (*)(const void* what);
MoveKind makeChange(const char* cause, ChangeRun run, const void* what, ChangePart part = kWholeChange);
// The same for a command of the table (nav/commands.h).
MoveKind makeCommandChange(const char* cause, const Command& command, ChangePart part = kWholeChange);
// A cause made from a format ("key %c"), kept until the next call.
const char* causeOf(const char* format, ...) __attribute__((format(printf, 1, 2)));
