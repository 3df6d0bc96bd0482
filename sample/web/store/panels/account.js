import { button, card, cards, el, note, row } from '/shared/dom.js';
import { ask, call, listen } from '/shared/native.js';

const picture = { id: 'sunrise', url: `${location.origin}/shared/sunrise.png` };

const accountState = async () => (await ask('getUserAccountInfoState')).result.state;

function userCard() {
  const user = note();
  const profession = note();
  const signIn = button('Sign in', () => call('login', { from: 'sample' }), 'primary');
  const signOut = button('Sign out', () => call('logout', { from: 'sample' }));

  async function show({ name, vip }) {
    user.textContent = name ? `Signed in as ${name}, on the ${vip.plan} plan.` : 'Nobody is signed in.';
    signIn.hidden = Boolean(name);
    signOut.hidden = !name;
    // The text is "TAG_GROUP;GROUP", and just "_" until the store has answered once.
    const [tag, groups] = (await call('getUserProfessionNew')).profession.split('_');
    profession.textContent = tag && `The store takes you for a ${tag} (${groups.replace(/;/g, ', ')}).`;
  }

  // After the first query the add-on sends this whenever the account changes.
  listen('onAllInfoUpdate', ({ result }) => show(result));
  show({}).then(accountState);
  return card('You', user, profession, row(signIn, signOut));
}

/** Streams the store's advice to `onText`; the promise gives the whole of it. */
async function streamAdvice(onText = () => {}) {
  const { session_id } = await call('ssePost', { url: `${location.origin}/api/advice` });
  const words = [];
  const callback = `advice${session_id}`;
  return new Promise((resolve, reject) => {
    listen(callback, ({ event, data }) => {
      if (event === 'word') {
        words.push(data);
        onText(words.join(' '));
        return;
      }
      call('sseClose', { session_id });
      delete window[callback];
      if (event === 'done') resolve(words.join(' '));
      else reject(new Error('The store did not answer.'));
    });
    call('sseRead', { session_id, callback });
  });
}

function adviceCard() {
  const advice = note('It arrives word by word, as server-sent events.');
  const show = (text) => { advice.textContent = text; };
  const start = () => streamAdvice(show).catch((error) => show(error.message));
  return card('Advice of the day', advice, row(button('Ask the store', start)));
}

function pictureCard() {
  const status = note();
  listen('onPublishApplyResult', ({ result }) => {
    status.textContent = result.status ? 'Opened in the suite.' : 'That was not a picture.';
  });
  const insert = () => call('insertOnlineResource', { resType: 'picture', resInfo: picture });
  return card('Picture of the day', el('img', { src: picture.url, alt: 'A sunrise', className: 'picture' }),
    row(button('Use it', insert), status));
}

export default {
  title: 'Account',
  intro: 'Who you are to the store, and what it has for you today.',
  build: () => [cards(userCard(), adviceCard(), pictureCard())],
  tour: async () => `the account is ${await accountState()}, and the store streams: ${await streamAdvice()}`,
};
