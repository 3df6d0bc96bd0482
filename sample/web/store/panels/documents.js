import { button, card, cards, el, note, row } from '/shared/dom.js';
import { ask, call } from '/shared/native.js';

const listTemplates = async () => (await ask('getDownloadListFromCloud')).result;

function templateCard({ id, name, time, type }) {
  return card(
    name,
    row(el('span', { className: 'tag' }, type), note(new Date(time * 1000).toLocaleDateString())),
    row(
      button('Open', () => call('openCloudFile', { fileId: id, fileName: name }), 'primary'),
      button('Share', () => call('openCloudFileShareLink', { fileId: id })),
    ),
  );
}

const cloudFolder = 'Put documents into the folder cloud/我的资源/模板 of the profile.';

async function emptyCard() {
  const { state } = (await ask('getUserAccountInfoState')).result;
  const words = state === 'loggedIn' ? cloudFolder : `Sign in under Account. ${cloudFolder}`;
  return card('No cloud templates', note(words));
}

function saveCard() {
  const outcome = note('The suite asks for a local or a cloud folder. No file is written.');
  async function choose() {
    const answer = await call('openSaveFileDialog', {
      fileName: 'Report.docx', filtersDesc: 'Documents', filters: '*.docx', isInitialDirDesktop: true,
    });
    outcome.textContent = answer.filePath
      ? `${answer.isCloudDir ? 'In the cloud' : 'On this computer'}: ${answer.filePath}`
      : `Nothing was chosen (${answer.message}).`;
  }
  return card('Where to save', outcome, row(button('Save as…', choose)));
}

const list = cards();

/** On each visit, since the user may have signed in or added files meanwhile. */
async function refresh() {
  const templates = await listTemplates();
  list.replaceChildren(...(templates.length ? templates.map(templateCard) : [await emptyCard()]));
}

export default {
  title: 'Cloud documents',
  intro: 'The ten newest templates in your cloud storage.',
  build: () => [row(button('Refresh', refresh)), list, saveCard()],
  shown: refresh,
  tour: async () => `the cloud storage holds ${(await listTemplates()).length} templates`,
};
