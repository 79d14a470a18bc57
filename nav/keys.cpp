// The key callbacks: each character and special key runs its command of the
// table (nav/commands.cpp) through the doorway; every character without one,
// and the special keys listed there, end the program.
#include "app/view_state.h"
#include "nav/change.h"
#include "nav/commands.h"
#include "nav/nav.h"

void onKey(unsigned char key, int /*x*/, int /*y*/) { makeCommandChange(causeOf("key %c", key), commandOfKey(key)); }

void onSpecialKey(int key, int /*x*/, int /*y*/) {
  const Command* command = commandOfSpecialKey(key);
  if (command == nullptr) return;                     // not a key of ours: the view stays exactly as it was
  const bool ends = command->effect == kEndsProgram;  // an unbound special key: it has no name of its own
  makeCommandChange(ends ? causeOf("special key %d", key)
                         : causeOf("%s arrow, %s", command->name, view.panMode != 0 ? "pan" : "orbit"),
                    *command);
}
