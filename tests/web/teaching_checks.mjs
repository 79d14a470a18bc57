// The checks of what a teacher and a student do with the page, each named,
// each a function of a session: Undo, links to views and bad links, full
// screen, and the code display's numbers as controls.
import { createRequire } from 'node:module';
import {
  accessibilityViolations, allowed, check, choiceValue, config, countDifferences, desktopText, docsPicture, expectPicture, kArrowCodes, keyStep, kMenu,
  kMenuLabels, kMenuRows, kPractice, kTurns, noProblemsIn, practiceLines, readGallery,
} from './harness.mjs';

// Links to views that are not views: the page starts as usual and says so in
// one line, never showing or running what the link holds.
// The Practise submenu's rows the checks choose, by what they run (nav/nav.h's kMenu values).
const [kMenuNext, kMenuAddToSet, kMenuLinkSet] = [262, 265, 266];
const kCodeFormRows = [269, 270, 271]; // Code as GL calls, glm, three.js
const kBadLinks = ['', '1,1,1,0', 'nan', '%E0%A4%A', encodeURIComponent('<img src=x onerror="window.ran=1">'),
  '1,1,1,0,0,0,0,2,0,0,0,0,1,0,0,0,0,1,0,0,0,-6,1,0,0,-6', '1,1,1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1,0,0,0,-1e300,1,0,0,-6'];

// Undo from the menu, a link to the view round trip (a fresh page at it, and
// the desktop started with --view at it) and, in Chromium, full screen.
async function teaching(session) {
  const { d: driver, name } = session;
  await session.open();
  await session.choose(kMenuRows.matrices);
  const events = [`menu ${kMenu[kMenuRows.matrices]}`];
  await driver.input(session.steps('Right*3 Up X*2 m Left P*2 o E drag:300,350,340,380'));
  events.push('special 102', 'special 102', 'special 102', 'special 101', 'key 88', 'key 88', 'key 109', 'special 100',
    'key 80', 'key 80', 'key 111', 'key 69', 'drag 0 300 350 340 380 0');
  for (let i = 0; i < 3; ++i) await session.choose(kMenuRows.undo);
  events.push('menu 259', 'menu 259', 'menu 259');
  // Ctrl+Z undoes as the menu's row does; Ctrl+Shift+Z is the browser's.
  await driver.evaluate(() => document.getElementById('canvas').focus());
  await driver.input([{ key: 'z' }, { hold: 'Control' }, { key: 'z' }, { hold: 'Shift' }, { key: 'Z' },
    { release: 'Shift' }, { release: 'Control' }]);
  events.push('key 122', 'menu 259');
  await session.settle();
  const text = await session.shownText();
  check(text === desktopText(events), `${name} undo: the page shows\n${text}the desktop\n${desktopText(events)}`);
  await session.choose(kMenuRows.matrices); // hidden: the backing drawn for them follows the last move's lines
  const picture = await session.picture();
  await session.choose(kMenuRows.link);
  const link = await driver.evaluate(() => location.hash);
  check(link.startsWith('#view='), `${name}: the link row left the address at ${link}`);
  // The status line says so while the address links to the view, and no longer.
  const status = () => driver.evaluate(() => ((e) => (e.hidden ? '' : e.textContent))(document.getElementById('status')));
  const linkSaid = await status();
  check(linkSaid.startsWith('The address now links to this view'), `${name}: the link row's status said "${linkSaid}"`);
  await driver.input(session.steps('Right'));
  await session.settle();
  check((await status()) === '', `${name}: after a move the status still says "${await status()}"`);
  const linkedUrl = `${config.url}?linked${link}`; // a page of its own, not a move within this one
  await driver.open(linkedUrl);
  await driver.waitUntilDrawing(linkedUrl);
  expectPicture(name, 'linked-view', picture, await session.picture(), 0);
  await session.choose(kMenuRows.matrices);
  const linked = await session.shownText();
  const noMove = (t) => t.split('Last move:')[0];
  check(noMove(linked) === noMove(text), `${name}: the linked page shows\n${linked}not\n${text}`);
  const desktop = desktopText([`menu ${kMenu[kMenuRows.matrices]}`], ['--view', decodeURIComponent(link.slice(6))]);
  check(linked === desktop, `${name}: the linked page shows\n${linked}the desktop with --view\n${desktop}`);
  // The link pasted into the address of a page already open: it starts again at the view.
  await session.open();
  await driver.evaluate((hash) => (window.oldPage = true) && (location.hash = hash), link);
  await driver.waitUntilDrawing();
  expectPicture(name, 'pasted-link', picture, await session.picture(), 0);
  // A teacher's set: the views after Right*3 and Right*6 added and handed on
  // as one link, which a fresh page starts at the start with; three Right
  // reach the first, Next goes to the second, six more reach it. Its words
  // are the desktop's, beside the view.
  // Each step of it says what it did in the status line.
  await session.open();
  await session.choose(kMenuRows.practice, kPractice.indexOf(kMenuLinkSet));
  const setSaid = [await status()];
  for (let i = 0; i < 2; ++i) {
    await driver.input(session.steps('Right*3'));
    await session.choose(kMenuRows.practice, kPractice.indexOf(kMenuAddToSet));
    setSaid.push(await status());
  }
  await session.choose(kMenuRows.practice, kPractice.indexOf(kMenuLinkSet));
  setSaid.push((await status()).split(',')[0]);
  check(setSaid.join('; ') === 'The set is empty: add a view first; Added: 1 of 20 in the set; Added: 2 of 20 in the set; ' +
    'The address now links to this set of 2 views as exercises', `${name}: the set's status said ${setSaid.join('; ')}`);
  const target = await driver.evaluate(() => location.hash);
  const targets = target.slice('#target='.length).split('&target=').flatMap((text) => ['--target', decodeURIComponent(text)]);
  check(targets.length === 4, `${name}: the set's link is ${target}`);
  await driver.open(`${config.url}?exercise${target}`);
  await driver.waitUntilDrawing(`${config.url}?exercise${target}`);
  const played = [];
  for (const [keys, events, said] of [['', [], 'Exercise 1 of 2'], ['Right*3', Array(3).fill('special 102'), 'Reached in 3 moves'],
    ['next', [`menu ${kMenuNext}`], 'Exercise 2 of 2'], ['Right*6', Array(6).fill('special 102'), 'Reached in 6 moves']]) {
    if (keys === 'next') await session.choose(kMenuRows.practice, kPractice.indexOf(kMenuNext));
    else if (keys) await driver.input(session.steps(keys));
    played.push(...events);
    await session.settle();
    const [page, desktop] = [await session.shownText(), practiceLines(desktopText(played, targets))];
    check(page === desktop && desktop.includes(said), `${name} exercise: the page shows\n${page}the desktop\n${desktop}`);
  }
  // Never over the view: beside it on a page wide enough (Chromium's, 1200 CSS px), else under it.
  for (const wide of name === 'chromium' ? [false, true] : [false]) {
    if (wide) await driver.setViewport(1200, 900, 1);
    const [view, text] = await driver.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)).then(() =>
      ['canvas', 'matrices'].map((id) => ((b) => [b.left, b.top, b.right, b.bottom])(document.getElementById(id).getBoundingClientRect()))));
    check(wide ? text[0] >= view[2] : text[0] >= view[2] || text[1] >= view[3],
      `${name}: the exercise's words at ${text} are ${wide ? 'not beside' : 'over'} the view at ${view}`);
  }
  for (const [i, bad] of kBadLinks.entries()) {
    const badUrl = `${config.url}?bad=${i}#${i % 2 ? 'target' : 'view'}=${bad}`; // an exercise's target is a view too
    await driver.open(badUrl);
    await driver.waitUntilDrawing(badUrl);
    const seen = await driver.evaluate(() => ({
      said: !document.getElementById('bad-link').hidden, ran: window.ran === 1, text: document.body.innerText,
    }));
    check(seen.said && !seen.ran && !seen.text.includes('onerror'), `${name}: the bad link ${bad} gave ${JSON.stringify(seen.said)}`);
    expectPicture(name, 'bad-link', docsPicture('start'), await session.picture(), allowed(name, 'start'));
  }
  // A set with a bad target starts none of it and says which.
  const badSet = `${config.url}?bad=set${target}&target=${kBadLinks[1]}`;
  await driver.open(badSet);
  await driver.waitUntilDrawing(badSet);
  const said = await driver.evaluate(() => document.getElementById('bad-link').hidden ? '' : document.getElementById('bad-link').textContent);
  check(said.includes('target 3 of 3 was not understood') && (await session.shownText()) === '', `${name}: the bad set said "${said}"`);
  if (name === 'chromium') {
    // A screen of 900 x 700 CSS px at 2 device pixels to one, the page its whole window.
    await driver.setViewport(900, 700, 2);
    await session.open();
    await session.choose(kMenuRows.fullScreen);
    // The buffer once it has the size `want` gives it ([] the screen's), and what fills the screen.
    const bufferAt = (want) => driver.evaluate((size) => {
      const canvas = document.getElementById('canvas');
      const [w, h] = size.length ? size : [screen.width * devicePixelRatio, screen.height * devicePixelRatio];
      return new Promise((resolve) => {
        const wait = () => (canvas.width === Math.round(w) && canvas.height === Math.round(h) ? resolve() : requestAnimationFrame(wait));
        wait();
      }).then(() => [canvas.width, canvas.height, document.fullscreenElement && document.fullscreenElement.id,  // the page's root: ''
        document.getElementById('full-screen-button').textContent]);
    }, want);
    const full = await bufferAt([]);
    check(full[2] === '', `${name}: full screen gave a buffer ${full}`);
    await session.choose(kMenuRows.fullScreen); // now "Leave full screen"
    const back = await bufferAt([1000, 1000]);
    check(back[2] === null, `${name}: leaving full screen gave a buffer ${back}`);
    // The page's Full screen button says what it will do, as the menu's row does.
    check(`${full[3]}, ${back[3]}` === 'Leave full screen, Full screen', `${name}: the Full screen button said ${full[3]}, ${back[3]}`);
    // For a room: on a 1600 x 1000 screen in full screen a line of the matrices is at least 2% of its height.
    await driver.setViewport(1600, 1000, 1);
    await session.open(); // a page laid out for the screen, which the pointer's positions follow
    await session.choose(kMenuRows.matrices);
    await session.choose(kMenuRows.fullScreen);
    const fullScreenIs = (on) => driver.evaluate((want) => new Promise((resolve) => {
      const wait = () => ((document.fullscreenElement !== null) === want ? resolve() : requestAnimationFrame(wait));
      wait();
    }).then(() => new Promise((resolve) => requestAnimationFrame(resolve))), on);
    await fullScreenIs(true);
    const line = await driver.evaluate(() => document.querySelector('#matrices span').getBoundingClientRect().height);
    check(line >= 20, `${name}: in full screen on a screen 1000 px high a line of the matrices is ${line} px`);
    await session.choose(kMenuRows.fullScreen);
    await fullScreenIs(false);
    await session.choose(kMenuRows.matrices);
    await driver.setViewport(900, 900, 1);
  }
  await noProblemsIn(name, 'teaching', session);
}

// The code display as the page shows it: its lines with each number's
// control's value, then the note under them as one line.
const shownCode = (driver) => driver.evaluate(() => {
  const box = document.getElementById('code');
  if (box.hidden) return null;
  const lines = Array.from(document.querySelectorAll('#code-lines > div')).map((line) => Array.from(line.childNodes)
    .map((node) => (node.nodeType === Node.TEXT_NODE ? node.textContent : node.value)).join('').replace(/\u200b/g, ''));
  const names = Array.from(box.querySelectorAll('input')).map((input) => input.getAttribute('aria-label'));
  return { lines, note: document.getElementById('code-note').textContent, names };
});
// The desktop's code lines after `events`, as velmora-replay prints them.
const desktopCode = (events, args) => {
  const text = desktopText(events, args);
  const first = Math.max(...['glMatrixMode(GL_PROJECTION);', 'glm::mat4 projection', 'const camera'].map((line) => text.indexOf(line)));
  return text.slice(first).replace(/\n+$/, '').split('\n');
};
// The names a screen reader gives the numbers, as GLU's and GL's manual pages name them.
const kCodeNames = ['gluPerspective fovy', 'gluPerspective aspect', 'gluPerspective zNear', 'gluPerspective zFar',
  ...['eye', 'center', 'up'].flatMap((what) => ['X', 'Y', 'Z'].map((axis) => `gluLookAt ${what}${axis}`)),
  'glTranslatef x', 'glTranslatef y', 'glTranslatef z', 'glRotatef angle about x', 'glRotatef angle about y',
  'glRotatef angle about z'];

// The code shown: its lines the desktop's after the same events, each number
// a control reached by Tab and named by its call and argument; a typed value
// and Enter, Escape after typing, Up, a value refused (the rest of the
// refusals are the desktop's table), a drag sideways, Undo;
// the note says what the focused number means; a link of the changed view
// opens at it with the code shown, as the desktop does.
async function theCode(session) {
  const { d: driver, name } = session;
  await session.open();
  await session.choose(kMenuRows.code);
  const events = [`menu ${kMenu[kMenuRows.code]}`];
  const expectCode = async (what, note = undefined) => {
    await session.settle();
    const page = await shownCode(driver);
    const desktop = desktopCode(events);
    const lines = desktop.slice(0, page.lines.length);
    const desktopNote = desktop.slice(page.lines.length).join(' ').replace(/\s+/g, ' ').trim();
    check(page.lines.join('\n') === lines.join('\n'), `${name} code, ${what}: the page shows\n${page.lines.join('\n')}\nthe desktop\n${lines.join('\n')}`);
    if (note === undefined) check(page.note === desktopNote, `${name} code, ${what}: the note "${page.note}", not "${desktopNote}"`);
    else check(page.note.startsWith(note), `${name} code, ${what}: the note "${page.note}" does not begin "${note}"`);
    return page;
  };
  const atStart = await expectCode('at start');
  check(atStart.names.join() === kCodeNames.join(), `${name} code: the numbers are named ${atStart.names}`);
  const modes = await driver.evaluate(() => Array.from(document.querySelectorAll('#code input'), (i) => i.inputMode));
  check(modes.every((mode) => mode === 'decimal'), `${name} code: a phone's keyboard for the numbers: ${modes}`);
  const violations = await accessibilityViolations(session);
  check(violations.length === 0, `${name} code: axe-core finds\n${violations.join('\n')}`);
  const type = (text) => [...text].map((key) => ({ key })).concat([{ key: 'Enter' }]);
  // Tab from the view reaches the first number: fovy.
  await driver.evaluate(() => document.getElementById('canvas').focus());
  await driver.input([{ key: 'Tab' }]);
  const focused = await driver.evaluate(() => document.activeElement.getAttribute('aria-label'));
  check(focused === kCodeNames[0], `${name} code: Tab from the view reached ${focused}`);
  await expectCode('fovy focused', 'fovy: the view');
  await driver.input(type('30'));
  events.push('code 0 30');
  await expectCode('fovy typed', 'fovy: the view');
  await driver.input([{ key: '9' }, { key: '9' }, { key: 'Escape' }]);
  await expectCode('typed, then Escape', 'fovy: the view');
  // Typed and left without Enter, by Tab and back: its value shown again, nothing changed.
  await driver.input([{ key: '7' }, { key: '7' }, { key: 'Tab' }, { hold: 'Shift' }, { key: 'Tab' }, { release: 'Shift' }]);
  await expectCode('typed, then Tab and back', 'fovy: the view');
  await driver.input([{ key: 'ArrowUp' }]);
  events.push('code 0 35');
  await expectCode('Up', 'fovy: the view');
  await driver.input(type('abc'));
  await expectCode('a value that is not a number', 'Not changed: it is not a number.');
  if (name === 'chromium') {
    // On a page wider than tall (1280 x 800 CSS px) the code is beside the view with the matrices, and the
    // refusal in the window.
    await driver.setViewport(1280, 800, 1);
    await session.choose(kMenuRows.matrices);
    const boxes = await driver.evaluate(() => ['view', 'code', 'code-note'].map((id) =>
      ((b) => [b.left, b.top, b.right, b.bottom])(document.getElementById(id).getBoundingClientRect())).concat([[innerWidth, innerHeight]]));
    const [view, code, note, [width, height]] = boxes;
    check(code[0] >= view[2] && code[2] <= width && code[3] <= height && note[3] <= height,
      `${name} code at 1280 x 800: the view at ${view}, the code at ${code}, its note at ${note}`);
    await session.choose(kMenuRows.matrices);
    await driver.setViewport(900, 900, 1);
  }
  // A drag sideways on eyeX, 40 CSS px right: 0.4 scene units, one move; the
  // focus back on the view and the pointer off the code, so the note is the
  // desktop's with nothing pointed at.
  await driver.evaluate(() => document.getElementById('canvas').focus());
  const [x, y] = await driver.evaluate(() => {
    const box = document.querySelector('#code input[aria-label="gluLookAt eyeX"]').getBoundingClientRect();
    return [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)];
  });
  // While it is dragged the note speaks of it, though the pointer crosses centerY's line.
  await driver.evaluate(() => {
    const note = document.getElementById('code-note');
    window.notesSeen = [];
    new MutationObserver(() => window.notesSeen.push(note.textContent)).observe(note, { childList: true, subtree: true, characterData: true });
  });
  await driver.input([{ move: [x, y] }, { down: 0 }, { move: [x + 20, y + 5] }, { move: [x + 40, y + 9] },
    { move: [x + 40, y + 30] }, { up: 0 }, { move: session.at(5, 5) }]);
  events.push('code 10 0.4');
  const notesSeen = await driver.evaluate(() => window.notesSeen);
  check(!notesSeen.some((note) => note.startsWith('centerY')), `${name} code: during a drag on eyeX the note said ${notesSeen}`);
  await expectCode('eyeX dragged');
  const dragged = await session.picture();
  await session.choose(kMenuRows.link);
  const link = await driver.evaluate(() => location.hash);
  check(link.startsWith('#view=2,'), `${name} code: the link row left the address at ${link}`);
  await session.choose(kMenuRows.undo);
  events.push(`menu ${kMenu[kMenuRows.undo]}`);
  await expectCode('undo');
  // The link opens at the view the drag made, the code shown, on the page and the desktop.
  const linkedUrl = `${config.url}?code${link}`;
  await driver.open(linkedUrl);
  await driver.waitUntilDrawing(linkedUrl);
  expectPicture(name, 'code-linked-view', dragged, await session.picture(), 0);
  const linked = await shownCode(driver);
  const desktop = desktopCode([], ['--view', decodeURIComponent(link.slice(6))]);
  check(linked !== null && linked.lines.join('\n') === desktop.slice(0, linked.lines.length).join('\n'),
    `${name} code: the linked page shows\n${linked && linked.lines.join('\n')}\nthe desktop with --view\n${desktop.join('\n')}`);
  await noProblemsIn(name, 'code', session);
}

// The code in today's forms: glm and three.js chosen from the list under the
// code, their lines the desktop's after the same events, a number stepped and
// typed, each one move, the last of which Undo takes back, no accessibility violation; the three.js
// form copied by the button and run with Debian's three.js, its camera's
// matrices the view's as the page's link holds it.
const THREE = createRequire(import.meta.url)('/usr/share/javascript/three/build/three.js');
async function todaysCode(session) {
  const { d: driver, name } = session;
  await session.open();
  const chooseForm = (form) => driver.evaluate((value) => {
    const list = document.getElementById('code-form');
    list.value = String(value);
    list.dispatchEvent(new Event('change'));
  }, form);
  const events = ['special 102', 'special 102', 'special 101', `menu ${kMenu[kMenuRows.code]}`];
  await driver.input([{ key: 'ArrowRight' }, { key: 'ArrowRight' }, { key: 'ArrowUp' }]);
  await session.choose(kMenuRows.code);
  const expectForm = async (what) => {
    await session.settle();
    const page = await shownCode(driver);
    const desktop = desktopCode(events).slice(0, page.lines.length);
    check(page.lines.join('\n') === desktop.join('\n'), `${name} ${what}: the page shows\n${page.lines.join('\n')}\nthe desktop\n${desktop.join('\n')}`);
    return page;
  };
  for (const [form, first, fovy, typed] of [[1, 'glm::perspective fovy', 'code 0 50', '40'],
    [2, 'PerspectiveCamera fov', 'code 0 45', '30']]) {
    await chooseForm(form);
    events.push(`menu ${kCodeFormRows[form]}`);
    const page = await expectForm(`the code as form ${form}`);
    check(page.names[0] === first, `${name} form ${form}: the first number is named ${page.names[0]}`);
    const violations = await accessibilityViolations(session);
    check(violations.length === 0, `${name} form ${form}: axe-core finds\n${violations.join('\n')}`);
    await driver.evaluate(() => document.querySelector('#code input').focus());
    await driver.input([{ key: 'ArrowUp' }]);
    events.push(fovy);
    await expectForm(`form ${form}, fovy stepped`);
    await driver.evaluate(() => document.querySelector('#code input').select());
    await driver.input([...typed].map((key) => ({ key })).concat([{ key: 'Enter' }]));
    events.push(`code 0 ${typed}`);
    await expectForm(`form ${form}, fovy typed`);
  }
  await session.choose(kMenuRows.undo);
  events.push(`menu ${kMenu[kMenuRows.undo]}`);
  await expectForm('the step undone');
  // Copied and run: in both projections, the camera makes the view the link holds.
  for (const projection of ['perspective', 'orthographic']) {
    if (projection === 'orthographic') await driver.input([{ key: 'o' }, { key: 'ArrowLeft' }]);
    await driver.evaluate(() => document.getElementById('code-copy').click());
    const copied = await driver.evaluate(() => window.velmora.copied());
    // The status line says whether the browser let it onto the clipboard.
    const said = await driver.evaluate(() => new Promise((resolve) => {
      const status = document.getElementById('status');
      const settled = () => /^The (code is|browser keeps)/.test(status.textContent);
      if (settled()) return resolve(status.textContent);
      new MutationObserver(() => settled() && resolve(status.textContent)).observe(status, { childList: true, subtree: true, characterData: true });
    }));
    check(said !== '', `${name} three.js: the status line after Copy the code says ${said}`);
    await session.choose(kMenuRows.link);
    const link = (await driver.evaluate(() => location.hash)).slice('#view='.length).split(',').map(Number);
    const camera = new Function('THREE', `${copied}\nreturn camera;`)(THREE);
    // Version 4: the version, 7 switches, the matrix, the offset, the nine numbers, the display's three, the form.
    check(link[0] === 4 && link[39] === 2, `${name} three.js: the link holds ${link}`);
    const m = link.slice(8, 24);
    const [fovy, zNear, zFar, left, right, bottom, top, nearVal, farVal] = link.slice(27, 36);
    const f = 1 / Math.tan((fovy * Math.PI) / 360);
    const p = projection === 'perspective'
      ? [f, 0, 0, 0, 0, f, 0, 0, 0, 0, (zFar + zNear) / (zNear - zFar), -1, 0, 0, (2 * zFar * zNear) / (zNear - zFar), 0]
      : [2 / (right - left), 0, 0, 0, 0, 2 / (top - bottom), 0, 0, 0, 0, -2 / (farVal - nearVal), 0,
        -(right + left) / (right - left), -(top + bottom) / (top - bottom), -(farVal + nearVal) / (farVal - nearVal), 1];
    const off = (a, b) => Math.max(...a.map((v, i) => Math.abs(v - b[i])));
    check(off(camera.matrixWorldInverse.elements, m) < 1e-4 && off(camera.projectionMatrix.elements, p) < 1e-4,
      `${name} three.js, ${projection}: the camera makes\n${camera.matrixWorldInverse.elements}\n${camera.projectionMatrix.elements}\nthe view\n${m}\n${p}\nfrom\n${copied}`);
  }
  await noProblemsIn(name, "today's code", session);
}

// Past the eye: normalized device coordinates shown, the followed point's
// lines the desktop's; the slider and the list by keyboard, each the
// desktop's own change (velmora-replay's clip and follow events); no
// accessibility violation with the display shown.
async function pastTheEye(session) {
  const { d: driver, name } = session;
  await session.open();
  await session.choose(kMenuRows.clip);
  const events = [`menu ${kMenu[kMenuRows.clip]}`];
  for (const [id, key, times, event] of [['clip-t', 'ArrowLeft', 10, 'clip 0.9'], ['clip-point', 'ArrowDown', 3, 'follow 3']]) {
    await driver.evaluate((which) => document.getElementById(which).focus(), id);
    await driver.input(Array(times).fill({ key }));
    events.push(event);
    await session.settle();
    const [page, desktop] = [await session.shownText(), desktopText(events)];
    check(page === desktop && desktop.includes(event === 'clip 0.9' ? 't = 0.900' : 'Point: top of post 1'),
      `${name} past the eye, ${key} on ${id}: the page shows\n${page}the desktop\n${desktop}`);
  }
  await noProblemsIn(name, 'past the eye', session);
}

export const kTeachingChecks = [
  ['undo, a link to the view, full screen', teaching],
  ['the code', theCode],
  ['past the eye', pastTheEye],
  ["today's code", todaysCode],
];
