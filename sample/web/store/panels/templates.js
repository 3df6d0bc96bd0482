import { button, card, cards, el, note, row } from '/shared/dom.js';
import { ask, call } from '/shared/native.js';

const FINISHED = 5;
const FAILED = 6;
const POLL_INTERVAL_MS = 100;

const catalogue = fetch('/api/templates').then((response) => response.json());
const badConnection = el('input', { type: 'checkbox' });
const history = el('div', { className: 'list' });

const suffixOf = (offer) => offer.id.split('.').pop();
const isRunning = (task) => Boolean(task) && task.status !== FINISHED && task.status !== FAILED;
const findTask = async (offer) => (await call('getDownloadList')).find((task) => task.id === offer.id);

/** A repeated request for a template that is here already opens it again. */
function requestDownload(offer, options) {
  const url = location.origin + offer.path + (badConnection.checked ? '?cut' : '');
  const request = { wdid: offer.id, url, md5: offer.md5, size: offer.size, ...options };
  if (offer.kind === 'picture') return call('downloadPicture', { ...request, name: `${offer.title}.${suffixOf(offer)}` });
  return ask('downloadTemplate', { ...request, name: offer.title, addCustomProps: { MRVBexilFrontend: 'sample store' } });
}

/** The add-on pushes no progress, so the task is polled until it ends or is cancelled. */
async function download(offer, showTask, options = {}) {
  await requestDownload(offer, options);
  for (;;) {
    const task = await findTask(offer);
    showTask(task);
    if (!isRunning(task)) return showHistory().then(() => task);
    await new Promise((resolve) => setTimeout(resolve, POLL_INTERVAL_MS));
  }
}

/** The download history's records whose files are on disk, from this tab, another or an earlier run. */
async function recordsOnDisk() {
  const records = await call('getDownloadListFromDisk');
  const present = await Promise.all(records.map(({ name }) => call('isDiskFileExists', { name })));
  return records.filter((record, index) => present[index] === '1');
}

async function showHistory() {
  const lines = (await recordsOnDisk()).map((record) => row(
    el('span', { title: record.name }, record.name.split('/').pop()),
    note(new Date(record.time * 1000).toLocaleString()),
  ));
  history.replaceChildren(...(lines.length ? lines : [note('Nothing yet.')]));
}

function cover(offer) {
  if (offer.kind === 'picture') return el('img', { className: 'cover', src: offer.id, alt: '' });
  return el('div', { className: `cover ${suffixOf(offer)}` }, suffixOf(offer).toUpperCase());
}

/** `onDisk` is the history's record of a file that the offer put on disk before, if any. */
function offerCard(offer, onDisk) {
  const bar = el('progress', { max: 100 });
  const state = note();
  const actions = row();
  const start = () => {
    actions.replaceChildren();
    download(offer, showTask);
  };
  const cancel = button('Cancel', () => call('cancelDownload', { id: offer.id }));
  // A picture that a task of this tab fetched has its folder shown by its id.
  const showFolder = button('Folder', () => call('openLocalFileDir', { id: offer.id }));
  const folderOf = (name) => button('Folder', () => call('openDiskFile', { name, bFolder: true }));
  // The file that the history names, wherever the download folder is now; fetched anew only
  // when it has gone.
  const openFile = (name) => button('Open', async () => {
    if (await call('openDiskFile', { name }) !== '1') start();
  }, 'primary');

  function show(text, ...buttons) {
    state.textContent = text;
    // A button that is replaced between press and release would lose its click.
    if (actions.firstChild !== buttons[0]) actions.replaceChildren(...buttons);
  }

  function showTask(task) {
    bar.value = task ? task.percent : 0;
    state.classList.toggle('error', task?.status === FAILED);
    if (!task) show(`${(offer.size / 1024).toFixed(1)} KiB`, button('Download', start, 'primary'));
    else if (isRunning(task)) show(`${task.percent} %`, cancel);
    else if (task.status === FAILED) show(task.description, ...(task.retryable ? [button('Retry', start, 'primary')] : []));
    else showDone(task.name, offer.kind === 'picture' ? showFolder : folderOf(task.name));
  }

  function showDone(name, folder = folderOf(name)) {
    if (offer.kind === 'picture') show('Downloaded', folder);
    else show('Downloaded', openFile(name), folder);
  }

  if (onDisk) {
    // No task of this tab fetched it.
    bar.value = 100;
    showDone(onDisk.name);
  } else {
    showTask();
  }
  const box = card(offer.title, bar, state, actions);
  box.prepend(cover(offer));
  return box;
}

export default {
  title: 'Templates',
  intro: 'Each one is downloaded, checked, given its document properties and opened in the suite.',
  build() {
    const offers = cards();
    Promise.all([catalogue, recordsOnDisk()]).then(([items, records]) => offers.append(
      ...items.map((offer) => offerCard(offer, records.find(({ id }) => id === offer.id))),
    ));
    showHistory();
    return [
      offers,
      row(el('label', {}, badConnection, ' Cut the connection half way, to see a failure')),
      card('Recent downloads', history),
    ];
  },
  async tour() {
    const [offer] = await catalogue;
    // Opening it would take the tab away from the rest of the tour.
    const task = await download(offer, () => {}, { autoOpen: false });
    if (task.status !== FINISHED) throw new Error(task.description);
    return `downloaded, checked and prepared ${task.name}`;
  },
};
