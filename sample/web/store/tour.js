import { call, listen } from '/shared/native.js';

// scripts/run finds these lines in the journal.
const report = (text) => call('writeLogInfo', { info: `tour: ${text}` });

/** Starts the library in a tab of its own, which takes its tour and broadcasts how that went. */
function visitLibrary() {
  return new Promise((resolve, reject) => {
    listen('onLibraryTour', ({ text, error }) => (text ? resolve(text) : reject(new Error(error))));
    const start = { appId: 'bexillibrary', src: 'tour', appParams: { notifyParams: 'action=tour' } };
    call('common.util.openApp', start).catch(reject);
  });
}

/** Runs each panel's main path, and then the library's, without anybody clicking. */
export default async function takeTour(panels) {
  try {
    await report('loaded the store page');
    for (const panel of panels.filter((candidate) => candidate.tour)) await report(await panel.tour());
    await report(await visitLibrary());
    await report('finished');
  } catch (error) {
    await report(`failed: ${error.message}`);
  }
}
