// The doorway every change goes through.
#include "nav/change.h"

#include <cstdarg>
#include <cstdio>

#include "app/projection.h"
#include "app/view_state.h"
#include "nav/commands.h"
#include "nav/nav.h"

MoveKind makeChange(const char* cause, ChangeRun run, const void* what, ChangePart part) {
  beginMove(cause);
  run(what);
  layOutView();  // a display shown or hidden may move the text beside the view or back
  const MoveKind kind = endMove(part == kDragStep);
  float modelview[16];
  readModelview(modelview);
  notePracticeReached(modelview);
  refreshMenu();
  return kind;
}

namespace {

void runTheCommand(const void* command) { runCommand(*static_cast<const Command*>(command)); }

}  // namespace

MoveKind makeCommandChange(const char* cause, const Command& command, ChangePart part) {
  return makeChange(cause, runTheCommand, &command, part);
}

const char* causeOf(const char* format, ...) {
  static char cause[kMoveCauseSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(cause, sizeof cause, format, args);
  va_end(args);
  return cause;
}
