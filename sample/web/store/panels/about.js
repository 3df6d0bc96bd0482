import { card, cards, el, note, row } from '/shared/dom.js';
import { closingCard } from '../closing.js';
import folderCard from '../foldercard.js';

// The add-on puts both answers here before the first script runs.
const { getAppInfo: app, querySupportInterface: features } = window.__PRE_PROCESSING_DATA__;

function messagesCard() {
  const latest = note('None yet. Switch to another tab and back to get one.');
  window.addEventListener('pagemessage', ({ detail }) => {
    latest.textContent = `${detail.action} ${JSON.stringify(detail.param)}`;
  });
  return card('Latest message from the suite', latest);
}

export default {
  title: 'This installation',
  intro: 'What the add-on tells the page about itself.',
  build: () => [
    cards(
      card('Suite', note(`${app.appName} ${app.version}, channel ${app.channel}`)),
      messagesCard(),
      closingCard(),
    ),
    folderCard(),
    card('Supported features', row(...features.map((name) => el('span', { className: 'tag' }, name)))),
  ],
  tour: async () => `${app.appName} ${app.version} offers the page ${features.length} features`,
};
