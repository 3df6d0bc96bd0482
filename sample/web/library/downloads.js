import { el, note } from '/shared/dom.js';
import { call, listen } from '/shared/native.js';

// Every library page hears of every library page's downloads, some events more than once.
const downloads = new EventTarget();

function relay(name, describe) {
  listen(name, ({ result }) => downloads.dispatchEvent(new CustomEvent(result.id, { detail: describe(result) })));
}
relay('updateDownloadPercent', ({ progress }) => ({ progress, text: `Downloading, ${Math.round(progress * 100)}%` }));
relay('downloadComplete', () => ({ progress: 1, text: 'Downloaded', done: true }));
relay('downloadFailed', ({ description }) => ({ progress: 0, text: description, failed: true }));
relay('downloadCanceled', () => ({ progress: 0, text: 'Cancelled' }));

// What this page's history has on disk, from another library tab or an earlier run.
const onDisk = call('getDownloadListFromDisk').then(async (records) => {
  const present = await Promise.all(records.map(({ name }) => call('isDiskFileExists', { name })));
  return new Set(records.filter((record, index) => present[index] === '1').map(({ id }) => id));
});

/** A bar and a line of text that follow the downloads of one resource. */
export function progressOf(id) {
  const bar = el('progress', { value: 0 });
  const status = note('Not downloaded yet');
  let heard = false;
  onDisk.then((ids) => {
    if (heard || !ids.has(id)) return;
    bar.value = 1;
    status.textContent = 'Downloaded';
  });
  downloads.addEventListener(id, ({ detail }) => {
    heard = true;
    bar.value = detail.progress;
    status.textContent = detail.text;
    status.classList.toggle('error', Boolean(detail.failed));
  });
  return [bar, status];
}

/** The promise settles when the next download of that resource ends. */
export const endOf = (id) =>
  new Promise((resolve, reject) => {
    downloads.addEventListener(id, ({ detail }) => {
      if (detail.done) resolve();
      if (detail.failed) reject(new Error(detail.text));
    });
  });

/** The suite opens a copy of the document that is marked as the library's. */
export const download = ({ id, name, url }) =>
  call('downloadTemplate', { wdid: id, name, url, addCustomProps: { MRVBexilFrontend: `library:${id}` } });
