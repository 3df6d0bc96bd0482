import { button, card, note, row } from '/shared/dom.js';
import { call } from '/shared/native.js';

// By the codes of setTemplateDownDir.
const refusals = {
  2: 'Downloads cannot go there: choose a folder of your documents with Change….',
  3: 'That folder cannot be written.',
};

/** Shows where the store's templates go, and lets the user change it. */
export default function folderCard() {
  const path = note();
  const space = note();
  const problem = note();
  problem.classList.add('error');

  async function refresh(refusal = '') {
    const folder = await call('getTemplateDownDir');
    path.textContent = folder.path;
    space.textContent = `${(folder.size / 2 ** 30).toFixed(1)} GiB free`;
    problem.textContent = refusal;
    problem.hidden = !refusal;
  }

  const store = async (folder) => refresh(refusals[await call('setTemplateDownDir', { path: folder })]);
  const reset = async () => store(await call('getDefaultTemplateDownDir'));

  async function choose() {
    const choice = await call('selectDir', { defaultdir: path.textContent });
    if (choice === 'accessDeny') await refresh(refusals[3]);
    else if (choice.directory) await store(choice.directory);
  }

  refresh();
  const library = note('The document library keeps a folder of its own, which its page shows.');
  return card('Download folder of the store', path, problem,
    row(button('Change…', choose), button('Use the default', reset), space), library);
}
