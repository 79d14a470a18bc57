// The code display's lines: the calls that make the view, each number's
// place in them, and the note under them.
#include <cstdio>
#include <cstring>

#include "scene/scene.h"

namespace {

// The lines being written and where the next text goes.
struct Writer {
  CodeText* text;
  const ViewCode& code;
};

char* current(Writer& w) { return w.text->lines[w.text->count - 1]; }

void put(Writer& w, const char* part) {
  char* line = current(w);
  const std::size_t used = std::strlen(line);
  std::snprintf(line + used, kViewTextColumns - used, "%s", part);
}

void newLine(Writer& w, const char* part = "") {
  if (w.text->count == kCodeLinesMax) return;  // not reached: the lines are counted
  w.text->lines[w.text->count++][0] = '\0';
  put(w, part);
}

// Number `number` at the end of the line, its place kept; `after` follows it.
void putNumber(Writer& w, int number, const char* after) {
  char value[kNumberTextSize];
  formatDecimals(w.code.numbers[number], value);
  const int column = static_cast<int>(std::strlen(current(w)));
  put(w, value);
  const int length = static_cast<int>(std::strlen(current(w))) - column;
  w.text->places[number] = {w.text->count - 1, column, length};
  put(w, after);
}

// A call of `count` numbers from `first`, its lines going on under the first
// number every `perLine` numbers.
void putCall(Writer& w, const char* call, int first, int count, int perLine) {
  newLine(w, call);
  put(w, "(");
  const int indent = static_cast<int>(std::strlen(call)) + 1;
  for (int i = 0; i < count; ++i) {
    const bool last = i == count - 1;
    putNumber(w, first + i, last ? ");" : (i + 1) % perLine == 0 ? "," : ", ");
    if (!last && (i + 1) % perLine == 0) {
      newLine(w);
      std::snprintf(current(w), kViewTextColumns, "%*s", indent, "");
    }
  }
}

void putWrapped(Writer& w, const char* text, const char* prefix = "") {
  const int first = w.text->count;
  int used = first;
  if (used >= kCodeLinesMax) return;
  const int indent = static_cast<int>(std::strlen(prefix));
  wrapText(text, kCodeTextWidth - indent, w.text->lines, &used, kCodeLinesMax - 1);
  for (int i = first; i < used && indent > 0; ++i) {
    char words[kViewTextColumns];
    std::memcpy(words, w.text->lines[i], sizeof words);
    std::snprintf(w.text->lines[i], kViewTextColumns, "%s%.*s", prefix, kViewTextColumns - 1 - indent, words);
  }
  w.text->count = used;
}

}  // namespace

const char* codeNote(const ViewState& state) {
  static char note[kCodeNoteSize];
  const CodeFocus& focus = state.codeFocus;
  if (focus.refusal != nullptr) {
    std::snprintf(note, sizeof note, "Not changed: %s.", focus.refusal);
  } else if (focus.pointed >= 0 && focus.pointed < kCodeNumbers) {
    std::snprintf(note, sizeof note, "%s: %s.", codeArgument(focus.pointed).argument,
                  codeArgument(focus.pointed).meaning);
  } else {
    std::snprintf(note, sizeof note, "Drag a number sideways to change it.");
  }
  return note;
}

void formatCodeText(const ViewState& state, const float modelview[16], CodeText* text) {
  text->count = 0;
  text->pointed = state.codeFocus.pointed;
  for (CodePlace& place : text->places) place = {-1, 0, 0};
  ViewCode code;
  viewCodeOf(state, modelview, &code);
  Writer w = {text, code};
  newLine(w, "glMatrixMode(GL_PROJECTION);");
  newLine(w, "glLoadIdentity();");
  if (state.usePerspective != 0) {
    putCall(w, "gluPerspective", kCodeFovy, 4, 2);
  } else {
    putCall(w, "glOrtho", kCodeLeft, 6, 3);
  }
  newLine(w, "glMatrixMode(GL_MODELVIEW);");
  newLine(w, "glLoadIdentity();");
  putCall(w, "gluLookAt", kCodeEyeX, 9, 3);
  newLine(w, "// the same modelview:");
  putCall(w, "glTranslatef", kCodeTranslateX, 3, 3);
  const char* const axes[3] = {", 1, 0, 0);", ", 0, 1, 0);", ", 0, 0, 1);"};
  for (int i = 0; i < 3; ++i) {
    newLine(w, "glRotatef(");
    putNumber(w, kCodeAngleX + i, axes[i]);
  }
  if (code.gimbalLock) putWrapped(w, "x and z turn about the same axis here: gimbal lock", "// ");
  text->noteLine = text->count;
  putWrapped(w, codeNote(state));
  // The note always takes its lines, so no number moves as the note changes.
  while (text->count < text->noteLine + kCodeNoteLines && text->count < kCodeLinesMax) newLine(w);
}
