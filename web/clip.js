// The controls of normalized device coordinates beside the view: t, a slider
// from the eye's space (0) to the cube (1), and the list of the named points,
// one of which is followed through the stages; each handed to the program,
// each following what the program's frame says.
'use strict';
// `page`: {element, program}, from web/page.js. Returns {show}.
function velmoraClip(page) {
  const { program } = page;
  const group = page.element('clip');
  const slider = page.element('clip-t');
  const list = page.element('clip-point');
  slider.addEventListener('input', () => program.clipMorph(Number(slider.value)));
  list.addEventListener('change', () => program.followPoint(Number(list.value)));
  return {
    // The frame's {t, point, points}, or nothing while the display is hidden.
    show(clip) {
      group.hidden = !clip;
      if (!clip) return;
      if (list.options.length !== clip.points.length) {
        list.textContent = '';
        clip.points.forEach((name, i) => list.appendChild(new Option(name, String(i))));
      }
      if (Number(slider.value) !== clip.t) slider.value = String(clip.t);
      if (list.value !== String(clip.point)) list.value = String(clip.point);
      slider.setAttribute('aria-valuetext', `t = ${clip.t.toFixed(2)}`);
    },
  };
}
