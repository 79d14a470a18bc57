// The code display in the page: the calls that make the view, as the program
// writes them (web/page_seam.cpp), each number a control of its own, named
// by its call and argument ("gluLookAt eyeX"): Tab reaches it; a drag
// sideways with a mouse, a pen or a finger changes it, right for more; Up and
// Down step it; a value typed and Enter set it, Escape puts it back. The line
// under the code says what the number pointed at or focused means, or why a
// value was refused. Each change is one move of the program's.
'use strict';
// `page`: {element, program}, from web/page.js. Returns {show(code)}: the
// frame's code ({form, lines, noteLine, places}), or undefined while it is
// hidden; and shown(), whether it is. Under the note, the form it is written
// in is chosen and the code copied, as the menu's rows do.
function velmoraCode(page) {
  const { program } = page;
  const box = page.element('code');
  const linesBox = page.element('code-lines');
  const note = page.element('code-note');
  const form = page.element('code-form');
  form.addEventListener('change', () => program.codeForm(Number(form.value)));
  page.element('code-copy').addEventListener('click', () => program.copyCode());
  const kDragStart = 3; // CSS px a press moves sideways before it is a drag, not a click to type
  let shape = null; // the lines without their numbers: the controls are made anew only when it changes
  const controls = new Map(); // number -> {input, shown: the program's text, typing: edited since}
  let pointed = -1; // the number under the pointer
  let focused = -1; // the number with the focus

  let press = null; // {id: 'mouse' or a pointer's, number, made, x, dragging}
  // The number the note speaks of: the one dragged, else under the pointer, else focused.
  const point = () => program.codePoint(press?.dragging ? press.number : pointed >= 0 ? pointed : focused);
  const putBack = (control) => {
    control.typing = false;
    if (control.input.value !== control.shown) control.input.value = control.shown; // the same value keeps a selection
    control.input.style.width = `${Math.max(1, control.shown.length)}ch`;
  };

  function control(place) {
    const input = document.createElement('input');
    Object.assign(input, { type: 'text', inputMode: 'decimal', className: 'number', spellcheck: false, autocomplete: 'off' });
    input.setAttribute('aria-label', place.name);
    const made = { input, shown: '', typing: false };
    const { number } = place;
    input.addEventListener('focus', () => {
      focused = number;
      point();
      input.select();
    });
    input.addEventListener('blur', () => {
      putBack(made); // typed and not entered: not set
      focused = -1;
      point();
    });
    input.addEventListener('pointerenter', () => {
      pointed = number;
      point();
    });
    input.addEventListener('pointerleave', () => {
      pointed = -1;
      point();
    });
    input.addEventListener('input', () => {
      made.typing = true;
      input.style.width = `${Math.max(1, input.value.length, made.shown.length)}ch`;
    });
    input.addEventListener('keydown', (event) => {
      if (event.ctrlKey || event.altKey || event.metaKey) return;
      if (event.key === 'Enter') {
        if (made.typing) program.codeType(number, input.value); // the shown value entered again is no move
        putBack(made); // the next frame shows the value the view now has
        input.select();
      } else if (event.key === 'Escape') {
        putBack(made);
        input.select();
      } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
        program.codeStep(number, event.key === 'ArrowUp' ? 1 : -1);
        putBack(made);
      } else {
        return;
      }
      event.preventDefault();
    });
    // The mouse's press through mouse events (WebKitGTK gives a mouse no
    // pointerdown), a pen's or a finger's through Pointer Events, captured.
    input.addEventListener('mousedown', (event) => {
      if (event.button === 0) pressOn(event, 'mouse', number, made);
    });
    input.addEventListener('pointerdown', (event) => {
      if (event.pointerType === 'mouse' || event.button !== 0 || !pressOn(event, event.pointerId, number, made)) return;
      input.setPointerCapture(event.pointerId);
    });
    input.addEventListener('pointermove', (event) => moveTo(event, event.pointerId));
    input.addEventListener('pointerup', (event) => release(event.pointerId, false));
    input.addEventListener('pointercancel', (event) => release(event.pointerId, true));
    return made;
  }

  // A press on a number that moves sideways is a drag, one move from press to
  // release; one that does not puts the focus there to type.
  function pressOn(event, id, number, made) {
    if (press !== null) return false;
    event.preventDefault(); // no caret or text selection while it may be a drag
    press = { id, number, made, x: event.clientX, dragging: false };
    return true;
  }
  function moveTo(event, id) {
    if (press === null || id !== press.id) return;
    const pixels = Math.round(event.clientX - press.x);
    if (!press.dragging) {
      if (Math.abs(pixels) < kDragStart) return;
      press.dragging = true;
      putBack(press.made);
      program.codePress(press.number);
      point();
    }
    program.codeDrag(pixels);
  }
  function release(id, cancelled) {
    if (press === null || id !== press.id) return;
    const { dragging, made } = press;
    press = null;
    if (dragging) program.codeRelease();
    if (dragging) point();
    else if (!cancelled && made.input.isConnected) made.input.focus();
  }
  window.addEventListener('mousemove', (event) => moveTo(event, 'mouse'));
  window.addEventListener('mouseup', (event) => event.button === 0 && release('mouse', false));

  // The code's lines above the note as parts: text between the numbers, and
  // each number's place (the program lists them in order, left to right).
  const partsOf = (code) => code.lines.slice(0, code.noteLine).map((text, i) => {
    const parts = [];
    let column = 0;
    for (const place of code.places.filter((p) => p.line === i)) {
      parts.push(text.slice(column, place.column), place);
      column = place.column + place.length;
    }
    parts.push(text.slice(column));
    return parts;
  });

  // The controls made for the lines' parts, the focus kept on its number.
  function build(lines) {
    const hadFocus = focused;
    controls.clear();
    linesBox.textContent = '';
    for (const parts of lines) {
      const line = document.createElement('div');
      for (const part of parts) {
        if (typeof part === 'string') {
          line.append(part);
        } else {
          const made = control(part);
          controls.set(part.number, made);
          line.append(made.input);
        }
      }
      if (line.textContent === '' && line.childElementCount === 0) line.append('\u200b'); // an empty line keeps its height
      linesBox.appendChild(line);
    }
    if (controls.has(hadFocus)) controls.get(hadFocus).input.focus({ preventScroll: true });
  }

  return {
    shown: () => !box.hidden,
    show(code) {
      box.hidden = code === undefined;
      if (code === undefined) {
        shape = null;
        controls.clear();
        linesBox.textContent = '';
        focused = pointed = -1;
        return;
      }
      const lines = partsOf(code);
      const key = JSON.stringify(lines.map((parts) => parts.map((part) => (typeof part === 'string' ? part : part.number))));
      if (key !== shape) {
        shape = key;
        build(lines);
      }
      for (const place of code.places) {
        const made = controls.get(place.number);
        made.shown = code.lines[place.line].substr(place.column, place.length);
        if (!made.typing) putBack(made);
      }
      note.textContent = code.lines.slice(code.noteLine).join(' ').replace(/\s+/g, ' ').trim();
      if (form.value !== String(code.form)) form.value = String(code.form);
      box.dataset.form = String(code.form);
    },
  };
}
