// The view handed on and shown big: a link to the view in the page's address
// ("#view=", the text app/view_link.h describes, or "#target=" for the same
// view as an exercise's target), which the program is started with, and the
// view filling the screen. Both are rows of the program's menu;
// the page does what the program asks (its hooks, web/program.js).
'use strict';
const kLinkOptions = { '#view=': '--view', '#target=': '--target' };
const linkPrefixOf = (hash) => Object.keys(kLinkOptions).find((prefix) => hash.startsWith(prefix));

// The program's command line: the link's view, or its targets
// (#target=TEXT&target=TEXT... for a set), if the address has one. Their
// text goes to the program only, which says whether each is a view.
function velmoraStartArguments() {
  const prefix = linkPrefixOf(location.hash);
  if (!prefix) return [];
  const texts = prefix === '#target=' ? location.hash.slice(prefix.length).split('&target=') : [location.hash.slice(prefix.length)];
  return texts.flatMap((text) => {
    try {
      return [kLinkOptions[prefix], decodeURIComponent(text)];
    } catch (error) {
      return [kLinkOptions[prefix], '']; // not even text: the program refuses it
    }
  });
}

// `page`: {program, element, say}, from web/page.js. Returns the program's hooks
// for them, {link, linkRejected, fullScreen}, and isFullScreen.
function velmoraLinkAndFullScreen(page) {
  const { program } = page;
  const button = page.element('full-screen-button');

  // A link to a view given in the address of the open page: the page starts again at it.
  window.addEventListener('hashchange', () => {
    if (linkPrefixOf(location.hash)) location.reload();
  });

  // The link into the address, and onto the clipboard where the browser allows.
  // `count` targets of a set, joined by "&target=".
  function link(text, asTarget, count) {
    history.replaceState(null, '', (asTarget ? '#target=' : '#view=') + text);
    const what = count > 1 ? `this set of ${count} views as exercises` : `this view${asTarget ? ' as an exercise' : ''}`;
    const said = `The address now links to ${what}`;
    page.say(said);
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(location.href).then(() => {
        // unless the view has changed meanwhile, and with it what the status says
        if (page.element('status').textContent === said) page.say(`${said}, and it is on the clipboard`);
      }, () => {});
    }
  }

  // The code as a program's text onto the clipboard, where the browser allows;
  // the last copied is kept for the page's own checks (copied()).
  // Where the clipboard's own call is refused, the older way: the text selected
  // in a box of its own and copied, as a person would.
  let copied = '';
  const kCopiedSaid = 'The code is on the clipboard';
  function copyBySelection(text) {
    const box = document.createElement('textarea');
    Object.assign(box, { value: text, readOnly: true });
    box.setAttribute('aria-hidden', 'true');
    Object.assign(box.style, { position: 'fixed', left: '-9999px', top: '0' });
    const focused = document.activeElement;
    document.body.appendChild(box);
    box.select();
    let done = false;
    try {
      done = document.execCommand('copy');
    } catch (error) {
      done = false;
    }
    box.remove();
    if (focused && focused.focus) focused.focus({ preventScroll: true });
    page.say(done ? kCopiedSaid : 'The browser keeps the clipboard from the page: the code was not copied');
  }
  function copyCode(text) {
    copied = text;
    if (!navigator.clipboard || !window.isSecureContext) return copyBySelection(text);
    navigator.clipboard.writeText(text).then(() => page.say(kCopiedSaid), () => copyBySelection(text));
  }

  // The whole page goes full screen, its view over the rest (web/page.css), so
  // that the menu, which lies outside the view, still opens over it. Whether
  // it is full screen is the document's alone: the menu's row asks the
  // program, which asks here (fullScreen, isFullScreen); the button asks the
  // document itself; the browser's Escape leaves it. Each change, whoever
  // made it, tells the program, whose row then says what it will do, and the
  // button follows.
  const root = document.documentElement;
  const fullScreenNow = () => document.fullscreenElement === root;
  function fullScreen(on) {
    if (on && !fullScreenNow() && root.requestFullscreen) root.requestFullscreen().catch(() => {});
    if (!on && fullScreenNow()) document.exitFullscreen().catch(() => {});
  }
  document.addEventListener('fullscreenchange', () => {
    program.fullScreenChanged();
    button.textContent = fullScreenNow() ? 'Leave full screen' : 'Full screen';
  });
  button.addEventListener('click', () => fullScreen(!fullScreenNow()));

  return {
    link,
    // `which`: "the view", or "target 3 of 5" of a set, none of which starts.
    linkRejected(which) {
      const bad = page.element('bad-link');
      if (which !== 'the view') bad.textContent = `In this link ${which} was not understood: Velmora starts at its usual view.`;
      bad.hidden = false;
    },
    fullScreen,
    isFullScreen: fullScreenNow,
    copyCode,
    copied: () => copied,
  };
}
