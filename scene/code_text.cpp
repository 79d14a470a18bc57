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
  int width;   // the columns comments and the note wrap at
  bool exact;  // each number as near as a float holds it, for a program to take, rather than the display's decimals
};

// v to nine significant digits, which a float reads back exactly, always
// with a point or an exponent (so that "f" may follow) and never "-0".
void formatExact(double v, char (&out)[kNumberTextSize]) {
  std::snprintf(out, sizeof out, "%.9g", v + 0.0);
  if (std::strpbrk(out, ".e") == nullptr) std::snprintf(out + std::strlen(out), sizeof out - std::strlen(out), ".0");
}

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
  if (w.exact) {
    formatExact(w.code.numbers[number], value);
  } else {
    formatDecimals(w.code.numbers[number], value);
  }
  const int column = static_cast<int>(std::strlen(current(w)));
  put(w, value);
  const int length = static_cast<int>(std::strlen(current(w))) - column;
  w.text->places[number] = {w.text->count - 1, column, length};
  put(w, after);
}

// The numbers `numbers` (`count` of them) as a call's arguments after what
// the line holds, each followed by `after` ("f" for a float), the last by
// `end`; the lines go on every `perLine` numbers, indented `indent` columns.
void putArguments(Writer& w, const int* numbers, int count, int perLine, int indent, const char* after,
                  const char* end) {
  for (int i = 0; i < count; ++i) {
    const bool last = i == count - 1;
    char rest[32];
    std::snprintf(rest, sizeof rest, "%s%s", after, last ? end : (i + 1) % perLine == 0 ? "," : ", ");
    putNumber(w, numbers[i], rest);
    if (!last && (i + 1) % perLine == 0) {
      newLine(w);
      std::snprintf(current(w), kViewTextColumns, "%*s", indent, "");
    }
  }
}

// The numbers from `first` on, in order.
struct Run {
  int numbers[9];
};
Run runFrom(int first, int count) {
  Run run = {};
  for (int i = 0; i < count; ++i) run.numbers[i] = first + i;
  return run;
}

// A call of `count` numbers from `first`, its lines going on under the first
// number every `perLine` numbers.
void putCall(Writer& w, const char* call, int first, int count, int perLine) {
  newLine(w, call);
  put(w, "(");
  putArguments(w, runFrom(first, count).numbers, count, perLine, static_cast<int>(std::strlen(call)) + 1, "", ");");
}

// The GL calls: the projection's, the modelview's by gluLookAt, then by
// glTranslatef and three glRotatef.
void putGlCalls(Writer& w, bool perspective) {
  newLine(w, "glMatrixMode(GL_PROJECTION);");
  newLine(w, "glLoadIdentity();");
  if (perspective) {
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
}

// glm: projection and view as a program hands them to its vertex shader,
// float throughout; the view again from glm::translate and glm::rotate,
// which multiply on the right as glTranslatef and glRotatef do.
void putGlm(Writer& w, bool perspective) {
  constexpr int kIndent = 4;
  if (perspective) {
    newLine(w, "glm::mat4 projection = glm::perspective(");
    newLine(w, "    glm::radians(");
    putNumber(w, kCodeFovy, "f), ");
    putArguments(w, runFrom(kCodeAspect, 3).numbers, 3, 3, kIndent, "f", ");");
  } else {
    newLine(w, "glm::mat4 projection = glm::ortho(");
    newLine(w, "    ");
    putArguments(w, runFrom(kCodeLeft, 6).numbers, 6, 3, kIndent, "f", ");");
  }
  newLine(w, "glm::mat4 view = glm::lookAt(");
  for (int i = 0; i < 3; ++i) {
    newLine(w, "    glm::vec3(");
    putArguments(w, runFrom(kCodeEyeX + 3 * i, 3).numbers, 3, 3, kIndent, "f", i < 2 ? ")," : "));");
  }
  newLine(w, "// the same view:");
  newLine(w, "view = glm::translate(glm::mat4(1.0f),");
  newLine(w, "    glm::vec3(");
  putArguments(w, runFrom(kCodeTranslateX, 3).numbers, 3, 3, kIndent, "f", "));");
  const char* const axes[3] = {"f), {1, 0, 0});", "f), {0, 1, 0});", "f), {0, 0, 1});"};
  for (int i = 0; i < 3; ++i) {
    newLine(w, "view = glm::rotate(view, glm::radians(");
    putNumber(w, kCodeAngleX + i, axes[i]);
  }
  newLine(w, "// the vertex shader:");
  newLine(w, "// gl_Position = projection * view * vec4(position, 1.0);");
}

// three.js: the camera, placed and turned as gluLookAt places the eye.
void putThree(Writer& w, bool perspective) {
  constexpr int kIndent = 2;
  if (perspective) {
    newLine(w, "const camera = new THREE.PerspectiveCamera(");
    newLine(w, "  ");
    putArguments(w, runFrom(kCodeFovy, 4).numbers, 4, 4, kIndent, "", ");");
  } else {
    newLine(w, "const camera = new THREE.OrthographicCamera(");
    newLine(w, "  ");
    const int order[6] = {kCodeLeft, kCodeRight, kCodeTop, kCodeBottom, kCodeNearVal, kCodeFarVal};
    putArguments(w, order, 6, 3, kIndent, "", ");");
  }
  const struct {
    const char* call;
    int first;
  } kPlacing[] = {{"camera.position.set(", kCodeEyeX}, {"camera.up.set(", kCodeUpX}, {"camera.lookAt(", kCodeCenterX}};
  for (const auto& placing : kPlacing) {
    newLine(w, placing.call);
    putArguments(w, runFrom(placing.first, 3).numbers, 3, 3, 0, "", ");");
  }
  newLine(w, "camera.updateMatrixWorld();");
  newLine(w, "// the view matrix: camera.matrixWorldInverse");
}

void putWrapped(Writer& w, const char* text, const char* prefix = "") {
  const int first = w.text->count;
  int used = first;
  if (used >= kCodeLinesMax) return;
  const int indent = static_cast<int>(std::strlen(prefix));
  wrapText(text, w.width - indent, w.text->lines, &used, kCodeLinesMax - 1);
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
    const FormArgument named = formArgument(state.codeForm, focus.pointed);
    std::snprintf(note, sizeof note, "%s: %s%s%s.", named.argument, codeArgument(focus.pointed).meaning,
                  named.differs != nullptr ? "; " : "", named.differs != nullptr ? named.differs : "");
  } else {
    std::snprintf(note, sizeof note, "Drag a number sideways to change it.");
  }
  return note;
}

namespace {

void formatCode(const ViewState& state, const float modelview[16], bool exact, CodeText* text) {
  text->count = 0;
  text->pointed = state.codeFocus.pointed;
  for (CodePlace& place : text->places) place = {-1, 0, 0};
  ViewCode code;
  viewCodeOf(state, modelview, &code);
  Writer w = {text, code, kCodeTextWidth, exact};
  const bool perspective = state.usePerspective != 0;
  if (state.codeForm == kCodeAsGlm) {
    w.width = kCodeWideTextWidth;
    putGlm(w, perspective);
  } else if (state.codeForm == kCodeAsThree) {
    w.width = kCodeWideTextWidth;
    putThree(w, perspective);
  } else {
    putGlCalls(w, perspective);
  }
  if (code.gimbalLock && state.codeForm != kCodeAsThree)
    putWrapped(w, "x and z turn about the same axis here: gimbal lock", "// ");
  text->noteLine = text->count;
  putWrapped(w, codeNote(state));
  // The note always takes its lines, so no number moves as the note changes.
  while (text->count < text->noteLine + kCodeNoteLines && text->count < kCodeLinesMax) newLine(w);
}

}  // namespace

void formatCodeText(const ViewState& state, const float modelview[16], CodeText* text) {
  formatCode(state, modelview, false, text);
}

void formatCodeProgram(const ViewState& state, const float modelview[16], char (&out)[kCodeProgramSize]) {
  static CodeText text;
  formatCode(state, modelview, true, &text);
  std::size_t used = 0;
  out[0] = '\0';
  for (int i = 0; i < text.noteLine; ++i)
    used += static_cast<std::size_t>(std::snprintf(out + used, sizeof out - used, "%s\n", text.lines[i]));
}
