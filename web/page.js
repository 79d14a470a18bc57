// The page around the web build: puts together the program (web/program.js,
// its one way in), the view's frames (web/frames.js), the menu
// (web/menu.js), the link and full screen (web/link_and_full_screen.js),
// input (web/input.js, web/touch.js), the code's numbers (web/code.js) and
// the controls of normalized device coordinates (web/clip.js), and says when the program has ended,
// which a page cannot do by closing itself; its Start again brings back what
// was under way. Its scripting interface, window.velmora, is in the README.
'use strict';
(function () {
  const element = (id) => document.getElementById(id);
  const canvas = element('canvas');
  const matrices = element('matrices');
  const parts = {}; // the parts the program's hooks reach, made below
  // What was under way as the program ended, kept through the reload of Start
  // again for this tab only; none where the browser keeps no session storage.
  const kResumeKey = 'velmora-resume';
  let underWay = null;
  const takeResume = () => {
    try {
      const text = sessionStorage.getItem(kResumeKey);
      sessionStorage.removeItem(kResumeKey);
      return text;
    } catch (error) {
      return null;
    }
  };
  const status = element('status');
  const say = (text) => {
    status.textContent = text;
    status.hidden = text === '';
  };
  say('');

  const program = velmoraProgram({
    canvas,
    startArguments: velmoraStartArguments(),
    changed: () => parts.frames.ask(),
    ended() {
      parts.menu.close(false);
      element('ended').hidden = false;
      element('restart').focus();
    },
    hooks: {
      started() {
        const resume = takeResume();
        if (resume !== null) program.resume(resume);
        parts.frames.start();
      },
      link: (text, asTarget, count) => parts.shown.link(text, asTarget, count),
      linkRejected: (which) => parts.shown.linkRejected(which),
      status: say,
      ending: (resume) => (underWay = resume),
      code: (text) => parts.shown.copyCode(text),
      fullScreen: (on) => parts.shown.fullScreen(on),
      isFullScreen: () => parts.shown.isFullScreen(),
      unsupported: () => (element('unsupported').hidden = false),
    },
  });
  element('restart').addEventListener('click', () => {
    try {
      if (underWay !== null) sessionStorage.setItem(kResumeKey, underWay);
    } catch (error) {
      // no session storage: the page starts from nothing
    }
    location.reload();
  });

  const page = { canvas, matrices, element, program, say, view: element('view'), menu: element('menu') };
  page.code = velmoraCode(page);
  page.clip = velmoraClip(page);
  const frames = (parts.frames = velmoraFrames(page));
  page.toBuffer = frames.toBuffer;
  const menu = (parts.menu = velmoraMenu({
    ...page, menuButton: element('menu-button'), cancelTouch: () => touch.cancel(),
  }));
  const shown = (parts.shown = velmoraLinkAndFullScreen(page));
  velmoraInput({ ...page, menu, fullScreen: shown.isFullScreen });
  const touch = velmoraTouch({ ...page, frames, menu });

  // For scripts and tests: frames drawn, a wait for the frame after what has
  // happened so far, the picture, drawn again and read back, and the program's calls.
  window.velmora = { frames: frames.frames, nextFrame: frames.nextFrame, picture: frames.picture, program, copied: shown.copied };
  canvas.focus({ preventScroll: true });
})();
