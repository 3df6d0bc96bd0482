import { button, card, cards, el, note, row } from '/shared/dom.js';
import { call, listen } from '/shared/native.js';
import { download, endOf, progressOf } from './downloads.js';
import sheet from './sheet.js';

const fetchJson = async (address) => (await fetch(address)).json();

function documentCard(entry) {
  const url = new URL('preview.html', location).href;
  const preview = () => call('openPreviewPage', { url, info: { mb: entry }, callback: 'unused' });
  return el('div', { className: 'card' },
    sheet(entry),
    note(entry.summary),
    row(button('Download', () => download(entry), 'primary'), button('Preview', preview)),
    ...progressOf(entry.id));
}

/** The store page may install the same font, and tells no library page: so it asks on each visit. */
function fontCard(font) {
  const [bar, status] = progressOf(String(font.id));
  const install = button('Install', installNow);
  async function refresh() {
    const installed = (await call('isFontInstall', { name: font.name })) === '1';
    if (installed) {
      bar.value = 1;
      status.textContent = 'Installed';
    }
    install.disabled = installed;
    return installed;
  }
  /** The add-on installs the font after its download has ended, and says nothing: so this asks a while. */
  async function installNow() {
    install.disabled = true;
    const ended = endOf(String(font.id));
    await call('downloadOnlineFont', font);
    // Its end, or a minute without a word.
    await Promise.race([ended, new Promise((resolve) => setTimeout(resolve, 60000))]).catch(() => {});
    for (let tries = 0; tries < 50 && !(await refresh()); tries += 1) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  refresh();
  document.addEventListener('visibilitychange', () => document.visibilityState === 'visible' && refresh());
  const element = card(`Recommended font: ${font.name}`,
    note('The next document that you open from this page will know about it.'),
    row(install),
    bar, status);
  return { element, refresh };
}

/** The library's own download folder, which the store's page neither shows nor changes. */
function folderCard() {
  const path = note();
  call('getTemplateDownDir').then((folder) => { path.textContent = folder.path; });
  return card('Download folder of the library', path,
    note("The store's folder is shown and changed on the store's page, under This installation."));
}

/** The last step of the store page's tour, which waits for this broadcast. */
async function takeTour(documents) {
  const [first] = documents;
  const param = await Promise.all([endOf(first.id), download(first)]).then(
    () => ({ text: `loaded the library with ${documents.length} documents and downloaded ${first.name}` }),
    ({ message }) => ({ error: message }),
  );
  call('boardcastCustomMessage', { name: 'onLibraryTour', param });
}

async function start() {
  const [documents, fonts] = await Promise.all(['/api/library', '/api/fonts'].map(fetchJson));
  const font = fontCard(fonts[0]);
  document.querySelector('main').append(el('section', {},
    el('h2', {}, 'Document Library'),
    note('Read a document in a tab of its own, or download it. Every library tab follows the download.'),
    cards(...documents.map(documentCard)),
    folderCard(),
    font.element));

  listen('onPageAction', ({ action }) => {
    if (action === 'tour') takeTour(documents);
    if (action === 'onBeforeActive') font.refresh();
  });
  // The last of these three calls takes the loading placeholder away.
  call('registPushUIEventHandler', { handler: 'onPageAction' });
  call('isReady');
  call('notifyWebPageInitialed');
}

start();
