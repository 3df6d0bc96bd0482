import { button, el, note, row } from '/shared/dom.js';
import { call, listen } from '/shared/native.js';
import { download, progressOf } from './downloads.js';
import sheet from './sheet.js';

function show(entry) {
  const { id, name, summary, suffix, url } = entry;
  const openCopy = () => call('downloadPreviewFile', { url, fileName: `${name} (preview).${suffix}`, callback: 'unused' });
  document.title = name;
  document.querySelector('main').replaceChildren(el('section', {},
    el('h2', {}, name),
    note(summary),
    row(button('Download', () => download(entry), 'primary'), button('Open a reading copy', openCopy)),
    el('div', {}, ...progressOf(id)),
    sheet(entry)));
}

// The page that opened this one chose the document; it arrives once this page is ready.
listen('onQlxPushUIEvent', ({ action, param }) => action === 'notifyInfo' && show(param.mb));
call('notifyWebPageInitialed');
