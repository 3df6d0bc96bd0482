import { call } from '/shared/native.js';

// scripts/run finds these lines in the journal.
const report = (text) => call('writeLogInfo', { info: `tour: ${text}` });

/** Runs each panel's main path without anybody clicking. */
export default async function takeTour(panels) {
  try {
    await report('loaded the store page');
    for (const panel of panels.filter((candidate) => candidate.tour)) await report(await panel.tour());
    await report('finished');
  } catch (error) {
    await report(`failed: ${error.message}`);
  }
}
