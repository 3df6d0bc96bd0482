import { el, note } from '/shared/dom.js';
import { call, listen } from '/shared/native.js';
import { closeQuestion } from './closing.js';
import about from './panels/about.js';
import account from './panels/account.js';
import apps from './panels/apps.js';
import documents from './panels/documents.js';
import fonts from './panels/fonts.js';
import templates from './panels/templates.js';
import takeTour from './tour.js';

// A panel is {title, intro, build(): elements, shown?(): called each time that it is shown,
// tour?(): a promise of what it did}.
const panels = [
  templates,
  fonts,
  documents,
  apps,
  account,
  about,
];

const views = panels.map((panel) => ({
  link: el('a', { onclick: () => show(panel) }, panel.title),
  section: el('section', {}, el('h2', {}, panel.title), note(panel.intro), ...panel.build()),
}));

function show(panel) {
  views.forEach(({ link, section }, index) => {
    section.hidden = panels[index] !== panel;
    link.classList.toggle('current', !section.hidden);
  });
  panel.shown?.();
}

document.querySelector('nav').append(...views.map((view) => view.link));
document.querySelector('main').append(closeQuestion(), ...views.map((view) => view.section));
show(panels[0]);

listen('onPageMessage', (message) => {
  window.dispatchEvent(new CustomEvent('pagemessage', { detail: message }));
  if (message.action === 'tour') takeTour(panels);
});

// These three calls complete the bridge; the last one takes the loading placeholder away.
call('registPushUIEventHandler', { handler: 'onPageMessage' });
call('isReady');
call('loadFinished');
