/** Calls a native method; the promise gives its immediate answer. */
export const call = (method, args) => window.halix.call(method, args);

const parse = (answer) => (typeof answer === 'string' && answer ? JSON.parse(answer) : answer);

/** Makes `handler` the page function of this name; it gets the parsed JSON. */
export function listen(name, handler) {
  window[name] = (answer) => handler(parse(answer));
}

let callbackCount = 0;

/** Calls a native method that answers through its "callback"; the promise gives that answer. */
export function ask(method, args = {}) {
  return new Promise((resolve, reject) => {
    const callback = `callback${callbackCount++}`;
    listen(callback, (answer) => {
      delete window[callback];
      resolve(answer);
    });
    call(method, { ...args, callback }).catch(reject);
  });
}
