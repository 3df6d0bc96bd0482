import { button, card, cards, note, row } from '/shared/dom.js';
import { ask, call, listen } from '/shared/native.js';

const library = { appId: 'bexillibrary', src: 'sample_store' };

function appCard() {
  const status = note('The document library is an app of the suite.');
  const open = async () => {
    const { result } = await call('common.util.openApp', library);
    status.textContent = result.status === 'true' ? 'Handed to the app runner.' : result.message;
  };
  return card('App', status, row(button('Open the library', open, 'primary')));
}

function shortcutCard() {
  const shortcut = {
    shortCutName: 'Document Library',
    argument: `/qlxcloudlaunch /run_app "/app_id=${library.appId}" "/app_params=" /src=${library.src}`,
    description: 'Opens the document library',
    icon: `${location.origin}/shared/shortcut.svg`,
  };
  const status = note();
  const add = button('Add to the desktop', async () => {
    const { errormsg } = await ask('bexil.util.creatDesktopShortCut', shortcut);
    await refresh(errormsg);
  }, 'primary');
  const remove = button('Remove', () => call('bexil.util.deleteDesktopShortCut', shortcut).then(() => refresh()));

  async function refresh(error) {
    const { success } = await call('bexil.util.resolveDesktopShortCut', shortcut);
    status.textContent = error || (success ? 'The library has a shortcut on your desktop.' : 'Start the library straight from your desktop.');
    status.classList.toggle('error', Boolean(error));
    add.hidden = success;
    remove.hidden = !success;
  }
  refresh();
  return card('Desktop shortcut', status, row(add, remove));
}

/** Resolves when the window has been closed. */
function pay() {
  return new Promise((resolve) => {
    listen('bexilUnifyPayClosed', resolve);
    call('openBexilUnifyPayDlg', { url: `${location.origin}/pay?csource=sample`, bListenClose: true, bReport: true });
  });
}

function payCard() {
  const status = note('Purchases are made in a window of the suite.');
  const open = () => pay().then(() => { status.textContent = 'The page heard the window close.'; });
  return card('Membership', status, row(button('Open the pay window', open, 'primary')));
}

export default {
  title: 'Apps',
  intro: 'What the page can start elsewhere in the suite.',
  build: () => [cards(appCard(), shortcutCard(), payCard())],
  tour: () => pay().then(() => 'opened the pay window and heard it close'),
};
