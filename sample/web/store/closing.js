import { button, card, el, note, row } from '/shared/dom.js';
import { call, listen } from '/shared/native.js';

const closeTab = () => call('closeDetainStatusChange', false).then(() => call('closeBexilPage'));

/** Asks the user, above whichever panel is shown, once the held tab was asked to close. */
export function closeQuestion() {
  const question = row(
    note('The tab was asked to close.'),
    button('Close it', closeTab, 'primary'),
    button('Keep it open', () => { question.hidden = true; }),
  );
  question.classList.add('banner');
  question.hidden = true;
  // The answer tells the shell that the user is being asked; without one the tab would close soon.
  listen('closeBexilPage', () => {
    question.hidden = false;
    call('closeDetainStatusChange', true);
  });
  return question;
}

/** Lets the user hold the tab when it is asked to close. */
export function closingCard() {
  const hold = el('input', { type: 'checkbox', onchange: () => call('closeDetainStatusChange', hold.checked) });
  return card('Closing', el('label', {}, hold, ' Ask me before this tab closes'));
}
