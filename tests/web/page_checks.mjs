// The checks of the page in one browser at 1 device pixel a CSS pixel, each
// named, each a function of a session: the page, the gallery's pictures, the
// menu, keys and the wheel, ending, and a seeded random run; then those of
// teaching_checks.mjs.
import fs from 'node:fs';
import path from 'node:path';
import {
  accessibilityViolations, allowed, check, choiceValue, config, countDifferences, desktopText, docsPicture, expectPicture, kArrowCodes, keyStep, kMenu,
  kMenuLabels, kMenuRows, kPractice, kTurns, noProblemsIn, practiceLines, readGallery,
} from './harness.mjs';
import { kTeachingChecks } from './teaching_checks.mjs';

async function thePage(session) {
  const { d: driver, name } = session;
  // The page as users of a page expect it.
  await session.open();
  const page = await driver.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const icon = document.querySelector('link[rel=icon]');
    return {
      title: document.title,
      icon: icon ? icon.href.slice(0, 22) : '',
      focused: document.activeElement === canvas,
      outline: getComputedStyle(canvas).outlineStyle,
      size: [canvas.width, canvas.height],
      // The context the page made, as the program's window asks (GLUT_DOUBLE | GLUT_RGB).
      context: ((a) => [a.alpha, a.antialias, a.depth, a.stencil].join())(velmora.program.context.getContextAttributes()),
    };
  });
  check(page.title === 'Velmora', `${name}: the title is "${page.title}"`);
  check(page.icon === 'data:image/png;base64,', `${name}: the page has no icon of its own`);
  check(page.focused, `${name}: the canvas has not the focus at load`);
  check(page.outline === 'none', `${name}: the focused canvas has an outline (${page.outline})`);
  check(page.size[0] === 500 && page.size[1] === 500, `${name}: the canvas is ${page.size}`);
  check(page.context === 'false,false,false,false', `${name}: the context's alpha, antialias, depth, stencil are ${page.context}`);
  // A browser without WebGL: the page says so, the program is not fetched (nor run), the console stays quiet.
  const noWebGl = path.join(config.out, 'no-webgl');
  fs.mkdirSync(noWebGl, { recursive: true });
  fs.writeFileSync(path.join(noWebGl, 'index.html'), fs.readFileSync(path.join(config.site, 'index.html'), 'utf8')
    .replace('<head>', '<head><script>HTMLCanvasElement.prototype.getContext = () => null;</script>'));
  await driver.open(`file://${noWebGl}/index.html`);
  const without = await driver.evaluate(() => new Promise((resolve) => {
    const notice = document.getElementById('unsupported');
    const until = performance.now() + 10000;
    const wait = () => (notice.hidden && performance.now() < until ? setTimeout(wait, 10)
      : resolve({ said: !notice.hidden, fetched: document.querySelector('[href$="velmora.js"], [src$="velmora.js"]') !== null }));
    wait();
  }));
  check(without.said && !without.fetched, `${name}: without WebGL the page gave ${JSON.stringify(without)}`);
  await noProblemsIn(name, 'without WebGL', session);
}

async function theGallery(session) {
  const { d: driver, name } = session;
  await session.open();
  // Every picture of the gallery from the same input, each on a page of its own.
  const start = await session.picture();
  expectPicture(name, 'start', docsPicture('start'), start, allowed(name, 'start'));
  for (const row of readGallery()) {
    // The open menu and the code are the page's own HTML (the code's: theCode).
    const codeRows = [kMenuRows.code, ...kMenuRows.codeForms];
    if (row.name === 'start' || row.menuAt || row.choices.some((choice) => codeRows.includes(choice[2]))) continue;
    // A window resized is the desktop's: the page lays its text out beside the canvas itself.
    if (row.keys.includes('size:')) continue;
    await session.open();
    await session.give(row);
    // Normalized device coordinates: the inset, the bottom-right third, clear of the desktop's text
    // (the text, the page's own, is held to the desktop's by the check past the eye).
    if (row.choices.some((choice) => choice[2] === kMenuRows.clip)) {
      expectPicture(name, row.name, docsPicture(row.name), await session.picture(), allowed(name, row.name),
        [334, 334, 166, 166]);
      continue;
    }
    // With the matrices or an exercise's words, which the page shows as its own text: that text.
    if (row.choices.some((choice) => choice[2] === kMenuRows.matrices || kPractice.includes(choiceValue(choice)))) {
      const events = row.choices.map((choice) => `menu ${choiceValue(choice)}`);
      for (const step of session.steps(row.keys)) {
        const arrow = kArrowCodes[step.key];
        events.push(arrow ? `special ${arrow}` : `key ${step.key.charCodeAt(0)}`);
      }
      const [text, matrices] = [await session.shownText(), events.includes(`menu ${kMenu[kMenuRows.matrices]}`)];
      const desktop = matrices ? desktopText(events) : practiceLines(desktopText(events));
      check(text === desktop, `${name} ${row.name}: the page shows\n${text}the desktop\n${desktop}`);
      continue;
    }
    expectPicture(name, row.name, docsPicture(row.name), await session.picture(), allowed(name, row.name));
  }
  await noProblemsIn(name, 'gallery', session);
}

async function theMenu(session) {
  const { d: driver, name } = session;
  // The menu: rows do what their keys do, labels follow the state, Escape
  // and a click beside close it only, Reset view, the displays.
  await session.open();
  const atStart = await session.picture();
  const rows = await driver.evaluate(async () => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    canvas.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX: box.left + 150, clientY: box.top + 100 }));
    const menu = document.getElementById('menu');
    const items = Array.from(menu.querySelectorAll('[role=menuitem]')).map((row) => row.textContent);
    return { role: menu.getAttribute('role'), items, open: !menu.hidden };
  });
  check(rows.open && rows.role === 'menu' && rows.items.length === kMenu.length,
    `${name} menu: ${rows.items.length} menuitems in a ${rows.role}, open ${rows.open}`);
  // In perspective the projection's row says what choosing it will do.
  const projection = kMenuLabels[kMenuRows.projection];
  check(rows.items[kMenuRows.projection] === projection.labelWhenSet,
    `${name} menu: the projection's row says "${rows.items[kMenuRows.projection]}"`);
  await driver.input([{ key: 'Escape' }]);
  await session.waitMenu('menu', false);
  await session.settle();
  check(!(await session.ended()), `${name}: Escape with the menu open ended the program`);
  expectPicture(name, 'escape-closes-the-menu-only', atStart, await session.picture(), 0);

  await session.openMenu();
  await driver.input([{ move: session.at(450, 450) }, { down: 0 }, { up: 0 }]);
  await session.waitMenu('menu', false);
  await session.settle();
  expectPicture(name, 'a-click-beside-closes-the-menu-only', atStart, await session.picture(), 0);

  await session.choose(kMenuRows.projection);
  const byMenu = await session.picture();
  expectPicture(name, 'menu-row-O', docsPicture('ortho'), byMenu, allowed(name, 'menu-row-O'));
  await driver.input([keyStep('o'), keyStep('O')]);
  await session.settle();
  expectPicture(name, 'menu-row-O-as-key', byMenu, await session.picture(), 0);
  await session.openMenu();
  const label = await driver.evaluate((row) => document.querySelectorAll('#menu [role=menuitem]')[row].textContent,
    kMenuRows.projection);
  check(label === projection.label, `${name} menu: after O the projection's row says "${label}"`);
  await driver.input([{ key: 'Escape' }]);
  await session.waitMenu('menu', false);
  await driver.input([keyStep('o')]);

  await session.choose(kMenuRows.turns, 0);
  const turned = await session.picture();
  await driver.input([keyStep('x'), keyStep('X')]);
  await session.settle();
  expectPicture(name, 'submenu-row-X-as-key', turned, await session.picture(), 0);

  await driver.input(session.steps('Right*5 Up*3 m Left*4 m P*2 X*3'));
  await session.choose(kMenuRows.resetView);
  expectPicture(name, 'reset-view', atStart, await session.picture(), 0);

  await session.choose(kMenuRows.matrices);
  const shown = await driver.evaluate(() => ({
    visible: !document.getElementById('matrices').hidden,
    selectable: getComputedStyle(document.getElementById('matrices')).userSelect,
  }));
  shown.text = await session.shownText();
  const expected = desktopText(['special 102', 'key 120', 'key 88', 'menu 256', 'menu 257']);
  check(shown.visible && shown.text === expected, `${name}: the matrices show\n${shown.text}not\n${expected}`);
  check(shown.selectable !== 'none', `${name}: the matrices cannot be selected`);
  await session.choose(kMenuRows.matrices);
  await session.choose(kMenuRows.eyeView);
  const inset = await session.picture();
  const insetDiffers = countDifferences(atStart, inset, `${name}-eye-view`);
  check(insetDiffers > 2000, `${name}: the eye from outside changed ${insetDiffers} pixels`);
  await session.choose(kMenuRows.eyeView);
  expectPicture(name, 'eye-view-off', atStart, await session.picture(), 0);
  await noProblemsIn(name, 'menu', session);
}

// Keys and the wheel where no other check gives them: [what, input, events].
// A row a key too many or too few away chooses another row.
// The menu button says whether its menu is open.
const kButton = { focus: 'menu-button' };
const kOpen = { expanded: 'true' };
const kClosed = { expanded: 'false' };
const R = kMenuRows;
const kKeyCases = [
  ['the menu button: Enter opens it on its first row',
    [kButton, kClosed, 'Return', kOpen, `Down*${R.projection}`, 'Return', kClosed], [`menu ${kMenu[R.projection]}`]],
  ['Down opens it on the first row', [kButton, 'Down', kOpen, `Down*${R.nearer}`, 'Return'], [`menu ${kMenu[R.nearer]}`]],
  ['Up opens it on the last row', [kButton, 'Up', `Up*${R.last - R.farther}`, 'Return'], [`menu ${kMenu[R.farther]}`]],
  ['End, then Up; Home, then Down', [kButton, 'Return', 'End', `Up*${R.last - R.projection}`, 'Home', `Down*${R.nearer}`,
    'Return'], [`menu ${kMenu[R.nearer]}`]],
  ['Space opens it; Right opens the turns', [kButton, 'space', `Down*${R.turns}`, 'Right', 'Return'],
    [`menu ${kTurns[0]}`]],
  ['Escape gives the focus back to the button',
    [kButton, 'Return', 'Escape', 'Return', `Down*${R.projection}`, 'Return'], [`menu ${kMenu[R.projection]}`]],
  ['the context-menu key opens it on its first row', [{ contextMenuKey: true }, `Down*${R.projection}`, 'Return'],
    [`menu ${kMenu[R.projection]}`]],
  ['the wheel over the matrices', [{ wheel: -100, at: [40, 40] }], ['wheel 3 40 40']],
  ['a touchpad\'s small steps add up to a notch', [20, 20, 20].map((dy) => ({ wheel: dy, at: [250, 250] })), ['wheel 4 250 250']],
];

// The keyboard's context-menu key: a contextmenu event with no pointer
// position (WebDriver has no such key). The menu opens at the view's middle,
// or as much higher as it must to end inside the window.
async function contextMenuKey(name, session) {
  const [menu, middle] = await session.d.evaluate(() => {
    const canvas = document.getElementById('canvas');
    canvas.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true }));
    const box = canvas.getBoundingClientRect();
    const open = document.getElementById('menu').getBoundingClientRect();
    const top = Math.max(0, Math.min(box.top + box.height / 2, innerHeight - open.height));
    return [[open.left, open.top], [box.left + box.width / 2, top]];
  });
  check(Math.abs(menu[0] - middle[0]) <= 1 && Math.abs(menu[1] - middle[1]) <= 1,
    `${name}: the context-menu key opened the menu at ${menu}, not the view's middle ${middle}`);
}

async function keysAndTheWheel(session) {
  const { d: driver, name } = session;
  const expectExpanded = async (what, want) => {
    const expanded = await driver.evaluate(() => document.getElementById('menu-button').getAttribute('aria-expanded'));
    check(expanded === want, `${what}: the menu button's aria-expanded is ${expanded}`);
  };
  // Keys and the wheel on the menu and the matrices, a case a row: what is
  // given, in turn from one page, and the desktop's events it must make.
  await session.open();
  await session.choose(kMenuRows.matrices);
  const given = [`menu ${kMenu[kMenuRows.matrices]}`];
  for (const [what, input, events] of kKeyCases) {
    for (const step of input) {
      if (step.focus) await driver.evaluate((id) => document.getElementById(id).focus(), step.focus);
      else if (step.expanded) await expectExpanded(`${name}, ${what}`, step.expanded);
      else if (step.contextMenuKey) await contextMenuKey(name, session);
      else if (step.wheel) await driver.input([{ wheel: step.wheel, at: session.at(...step.at) }]);
      else await driver.input(session.steps(step));
    }
    await session.settle();
    given.push(...events);
    const text = await session.shownText();
    check(text === desktopText(given), `${name}, ${what}: the page shows\n${text}the desktop\n${desktopText(given)}`);
  }
  await noProblemsIn(name, 'keys and the wheel', session);
}

// Keys that end the program as they end the desktop's: a letter without a
// binding, keys that are characters (Backspace, Delete, a Latin-1 letter) and
// a special key without one. Tab and Shift+Tab are the page's: they move the
// focus. Each key is pressed with something under way, which "Start again"
// brings back as it was: an exercise and its count, the displays, the arrows'
// mode, the projection and a number of the code, a linked set's third target
// and its count, the teacher's set being made.
const kPracticeRow = (value) => kPractice.indexOf(value);
const kEndingKeys = [
  ['BackSpace', [['practice', 300 + 10], 'X*5 Z*4']], // exercise 10 at 9 moves
  ['Delete', [['row', kMenuRows.eyeView], ['row', kMenuRows.code], ['fovy', '60'], 'm o Left*2']],
  ['eacute', [['row', kMenuRows.code], ['fovy', '30'], 'P*3', ['practice', 265], 'Right', ['practice', 265]]],
  ['Insert', [['set'], ['practice', 262], ['practice', 262], 'Right*2']], // target 3 of 3 at 2 moves
  ['q', [['practice', 300 + 5], 'm Left*3', ['practice', 263]]],
];

async function endingAndStartingAgain(session) {
  const { d: driver, name } = session;
  const underWay = () => driver.evaluate(() => window.velmora.picture().then((picture) => ({
    text: document.getElementById('matrices').innerText.split('Last move:')[0],
    code: Array.from(document.querySelectorAll('#code input')).map((input) => input.value).join(),
    picture,
    // Every row but Undo's, whose history a new start has not.
    menu: window.velmora.program.menus().menus.flat().filter((row) => row.value !== 259).map((row) => row.label).join(),
  })));
  for (const [key, setUp] of kEndingKeys) {
    // WebKitGTK's driver types a letter the X server's keymap has no key for
    // as "Unidentified", which is no character.
    if (key === 'eacute' && name === 'webkit') continue;
    await session.open();
    await session.choose(kMenuRows.matrices);
    for (const step of setUp) {
      if (typeof step === 'string') await driver.input(session.steps(step));
      else if (step[0] === 'row') await session.choose(step[1]);
      else if (step[0] === 'practice') await session.choose(kMenuRows.practice, kPracticeRow(step[1]));
      else if (step[0] === 'fovy') {
        await driver.evaluate((value) => {
          const input = document.querySelector('#code input[aria-label="gluPerspective fovy"]');
          input.focus();
          input.value = value;
          input.dispatchEvent(new Event('input'));
          input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
          document.getElementById('canvas').focus();
        }, step[1]);
      } else {
        // A set of three views, linked, then opened from its link with the matrices shown.
        for (const words of ['Right', 'Right', 'o']) {
          await driver.input(session.steps(words));
          await session.choose(kMenuRows.practice, kPracticeRow(265));
        }
        await session.choose(kMenuRows.practice, kPracticeRow(266));
        await driver.open(await driver.evaluate(() => location.href));
        await driver.waitUntilDrawing();
        await session.choose(kMenuRows.matrices);
      }
      await session.settle();
    }
    if (key === 'BackSpace') {
      await driver.evaluate(() => document.getElementById('canvas').focus());
      await driver.input([{ key: 'Tab' }, { hold: 'Shift' }, { key: 'Tab' }, { key: 'Tab' }, { release: 'Shift' }]);
      await session.settle();
      const focus = await driver.evaluate(() => document.activeElement.id || document.activeElement.tagName);
      check(!(await session.ended()) && focus !== 'canvas', `${name}: Tab and Shift+Tab ended the program or left the focus on ${focus}`);
      await driver.evaluate(() => document.getElementById('canvas').focus());
    }
    if (key === 'q') {
      // Keys with Ctrl, Alt or Meta are the browser's.
      await driver.input([{ hold: 'Control' }, { key: 'q' }, { release: 'Control' }]);
      await session.settle();
      check(!(await session.ended()), `${name}: Ctrl+q ended the program`);
    }
    const before = await underWay();
    await driver.input(session.steps(key));
    const ended = await driver.evaluate(() => new Promise((resolve) => {
      const notice = document.getElementById('ended');
      const until = performance.now() + 10000;
      const wait = () => {
        if (notice.hidden && performance.now() > until) return resolve({ text: 'nothing', drawn: 0 });
        if (notice.hidden) return setTimeout(wait, 5);
        const frames = window.velmora.frames();
        // Drawing has stopped: no frame in the time of many.
        setTimeout(() => resolve({ text: notice.textContent, drawn: window.velmora.frames() - frames }), 200);
      };
      wait();
    }));
    check(ended.text.includes('Velmora has ended') && ended.drawn === 0,
      `${name}: after ${key} the page says "${ended.text}" and drew ${ended.drawn} frames`);
    if (key === 'q') await noProblemsIn(name, 'ending', session);
    const button = await driver.evaluate(() => {
      const box = document.getElementById('restart').getBoundingClientRect();
      return [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)];
    });
    await driver.evaluate(() => (window.endedPage = true));
    await driver.input([{ move: button }, { down: 0 }, { up: 0 }]);
    let restarted = true;
    await driver.waitUntilDrawing().catch(() => (restarted = false));
    restarted &&= !(await driver.evaluate(() => window.endedPage === true));
    if (!check(restarted, `${name}: "Start again" did not start it again after ${key}`)) continue;
    await session.settle();
    const after = await underWay();
    // The matrix a link holds is GL's as floats, which Firefox's and
    // WebKitGTK's GL may have held closer: a line may move by a pixel.
    const asPicture = (p) => ({ width: p.width, height: p.height, rgb: Buffer.from(p.rgb, 'base64') });
    expectPicture(name, `started-again-after-${key}`, asPicture(before.picture), asPicture(after.picture), 8);
    [before.picture, after.picture] = [before.picture.width, after.picture.width];
    check(JSON.stringify(after) === JSON.stringify(before),
      `${name}: after ${key} and "Start again"\n${JSON.stringify(after)}\nwhere before it\n${JSON.stringify(before)}`);
  }
}

// Seeded random input that never ends the program: keys, drags, wheel notches
// and menu choices, as browser steps and as the replay's events.
function randomRun(count, session) {
  let s = config.seed >>> 0;
  const random = () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const pick = (list) => list[Math.floor(random() * list.length)];
  const letters = 'mMPpXxYyZzOoEe12';
  const batches = []; // {steps} or {menu: [row, subRow]}
  const events = [];
  let keys = [];
  const flush = () => {
    if (keys.length > 0) batches.push({ steps: keys });
    keys = [];
  };
  const point = () => [20 + Math.floor(random() * 460), 20 + Math.floor(random() * 460)];
  let matricesShown = false;
  for (let i = 0; i < count; ++i) {
    const kind = random();
    if (kind < 0.86) {
      if (random() < 0.5) {
        const key = pick(Object.keys(kArrowCodes));
        keys.push({ key });
        events.push(`special ${kArrowCodes[key]}`);
      } else {
        const key = pick(letters);
        keys.push(keyStep(key));
        events.push(`key ${key.charCodeAt(0)}`);
      }
      if (keys.length >= 100) flush();
    } else if (kind < 0.92) {
      flush();
      let [x0, y0] = point();
      // A left drag from the matrices' text selects it rather than orbit.
      if (matricesShown) while (x0 < 300 && y0 < 200) [x0, y0] = point();
      const [x1, y1] = point();
      // WebKitGTK's driver releases the middle button as the left one (and
      // then holds it for ever): there, pans are Shift + left drags.
      const button = random() < 0.7 || session.name === 'webkit' ? 0 : 1;
      const shift = button === 0 && random() < 0.3;
      const steps = [{ move: session.at(x0, y0) }];
      if (shift) steps.push({ hold: 'Shift' });
      steps.push({ down: button }, { move: session.at(x1, y1) }, { up: button });
      if (shift) steps.push({ release: 'Shift' });
      batches.push({ steps });
      events.push(`drag ${button} ${x0} ${y0} ${x1} ${y1} ${shift ? 1 : 0}`);
    } else if (kind < 0.96) {
      flush();
      // Where the notch is changes nothing; WebKitGTK's driver gives no wheel
      // event from the lower part of its window (about 450 pixels down).
      const [x, y] = [250, 250];
      const away = random() < 0.5;
      batches.push({ steps: [{ wheel: away ? -100 : 100, at: session.at(x, y) }] });
      events.push(`wheel ${away ? 3 : 4} ${x} ${y}`);
    } else {
      flush();
      // Not Quit, nor full screen or the link, which the replay does not give, nor the exercises.
      const skipped = [kMenuRows.quit, kMenuRows.fullScreen, kMenuRows.link, kMenuRows.copyCode, kMenuRows.practice];
      const row = pick(kMenu.map((value, at) => at).filter((at) => !skipped.includes(at)));
      const subRow = row === kMenuRows.turns ? Math.floor(random() * kTurns.length) : -1;
      if (row === kMenuRows.matrices) matricesShown = !matricesShown;
      batches.push({ menu: [row, subRow] });
      events.push(`menu ${subRow >= 0 ? kTurns[subRow] : kMenu[row]}`);
    }
  }
  flush();
  return { batches, events };
}

async function aRandomRun(session) {
  const { d: driver, name } = session;
  if (config.randomEvents === 0) return;
  // The page keeps drawing, with the desktop's matrices.
  await session.open();
  const run = randomRun(config.randomEvents, session);
  for (const batch of run.batches) {
    if (batch.menu) await session.choose(batch.menu[0], batch.menu[1]);
    else await driver.input(batch.steps);
  }
  await session.settle();
  if ((await session.shownText()) === '') {
    await session.choose(kMenuRows.matrices);
    run.events.push(`menu ${kMenu[kMenuRows.matrices]}`);
  }
  const text = await session.shownText();
  // the code, in any of its forms: the check of the code's
  const desktop = desktopText(run.events).split(/^(?=glMatrixMode\(GL_PROJECTION\);|glm::mat4 projection|const camera)/m)[0];
  check(!(await session.ended()), `${name} random run: the program ended`);
  check(text === desktop, `${name} random run of ${config.randomEvents} events: the page shows\n${text}the desktop\n${desktop}`);
  await noProblemsIn(name, 'random run', session);
}

// The page's frames after each kind of event, from one page: at least one
// frame after it (the picture is never left stale), then none at rest; and in
// a drag no more frames than animation frames.
async function framesFollowThePicture(session) {
  const { d: driver, name } = session;
  await session.open();
  const frames = () => driver.evaluate(() => window.velmora.frames());
  // The page's frames over three animation frames of the page's own.
  const atRest = () => driver.evaluate(() => new Promise((resolve) => {
    const from = window.velmora.frames();
    const after = (n) => (n === 0 ? resolve(window.velmora.frames() - from) : requestAnimationFrame(() => after(n - 1)));
    after(3);
  }));
  const resize = (px) => driver.evaluate((width) => new Promise((resolve) => {
    const canvas = document.getElementById('canvas');
    document.getElementById('view').style.width = `${width}px`;
    const wait = () => (canvas.width === Math.round(width * devicePixelRatio) ? resolve() : requestAnimationFrame(wait));
    wait();
  }), px);
  const cases = [
    ['a key', () => driver.input(session.steps('x'))],
    ['an arrow key', () => driver.input(session.steps('Right'))],
    ['a drag', () => driver.input(session.steps('drag:200,200,240,260'))],
    ['a wheel notch', () => driver.input(session.steps('wheel:away'))],
    ['the menu opened', () => session.openMenu()],
    ['the menu closed', async () => {
      await driver.input([{ key: 'Escape' }]);
      await session.waitMenu('menu', false);
    }],
    ['a menu row chosen', () => session.choose(kMenuRows.projection)],
    ['a new size', () => resize(400)],
  ];
  for (const [what, give] of cases) {
    const before = await frames();
    await give();
    await session.settle();
    const drawn = (await frames()) - before;
    check(drawn >= 1, `${name}: no frame drawn after ${what}`);
    const still = await atRest();
    check(still === 0, `${name}: ${still} frames drawn at rest after ${what}`);
  }
  await driver.evaluate(() => {
    window.testCount = { frames: window.velmora.frames(), animation: 0 };
    const count = () => {
      ++window.testCount.animation;
      requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
  });
  const moves = Array.from({ length: 40 }, (_, i) => ({ move: session.at(100 + 5 * i, 300 - 3 * i) }));
  await driver.input([moves[0], { down: 0 }, ...moves.slice(1), { up: 0 }]);
  await session.settle();
  const drag = await driver.evaluate(() => ({
    frames: window.velmora.frames() - window.testCount.frames, animation: window.testCount.animation,
  }));
  check(drag.frames >= 1 && drag.frames <= drag.animation + 1,
    `${name}: a drag of 40 moves drew ${drag.frames} frames in ${drag.animation} animation frames`);
  await noProblemsIn(name, 'frames', session);
}

export const kPageChecks = [
  ['frames follow the picture', framesFollowThePicture],
  ['the page', thePage],
  ['the gallery', theGallery],
  ['the menu', theMenu],
  ['keys and the wheel', keysAndTheWheel],
  ['ending and starting again', endingAndStartingAgain],
  ['a random run', aRandomRun],
  ...kTeachingChecks,
];
