import { button, card, cards, el, note, row } from '/shared/dom.js';
import { call } from '/shared/native.js';

const FAILURES = {
  6: 'The download failed.',
  7: 'The package could not be unpacked.',
  8: 'The font file is damaged.',
};

const isInstalled = async ({ name }) => (await call('isFontInstall', { name })) === '1';

/** The add-on pushes nothing about a store's download, so this polls until the task has ended. */
async function install(font, onProgress) {
  await call('downloadOnlineFont', font);
  for (;;) {
    const task = (await call('getDownloadList')).find(({ id }) => id === String(font.id));
    if (!task || task.status !== 0) return task && FAILURES[task.status];
    onProgress(task.percent);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

function fontCard(font) {
  const specimen = el('div', { className: 'specimen' }, 'The quick brown fox jumps over 13 lazy dogs');
  specimen.style.fontFamily = `"${font.name}"`;
  document.fonts.add(new FontFace(font.name, `url(${font.previewUrl})`));
  const problem = el('span', { className: 'note error' });
  const action = button('Install', download, 'primary');

  async function refresh() {
    action.disabled = await isInstalled(font);
    action.textContent = action.disabled ? 'Installed' : 'Install';
  }

  async function download() {
    action.disabled = true;
    problem.textContent = (await install(font, (percent) => { action.textContent = `${percent}%`; })) || '';
    await refresh();
    if (!action.disabled) throw new Error(`${font.name}: ${problem.textContent}`);
    return `installed the font ${font.name}`;
  }

  refresh();
  return { element: card(font.name, note(font.weightName), specimen, row(action, problem)), download };
}

const grid = cards();
const offers = fetch('/api/fonts').then((response) => response.json()).then((fonts) => fonts.map(fontCard));
offers.then((all) => grid.append(...all.map((offer) => offer.element)));

export default {
  title: 'Fonts',
  intro: 'A font is downloaded as a package, checked, and installed for the whole suite.',
  build: () => [grid],
  tour: async () => (await offers)[0].download(),
};
