// Runs before the page's first script, inside a function that also holds qwebchannel.js.
// The other end is BridgeDispatcher. Names and payloads are data: nothing here evaluates them.

const parse = JSON.parse;
const stringify = JSON.stringify;
const defer = window.queueMicrotask.bind(window);

// An answer to a call of an earlier document must not settle a call of this one.
const documentId = Math.random().toString(36).slice(2);
let callCount = 0;
const waiting = new Map();

let dispatcher = null;
// The calls of one turn go in as few messages as the channel takes. Each is a text of its own, so
// that one whose arguments are nested too deeply for the other end still gets its answer.
const unsent = [];

// In characters. The channel takes some 64 Mi characters a message, and escapes the quotes and
// backslashes of a call's text twice on the way: once in the message, once in the channel's own.
const maxCallText = 4 * 1024 * 1024;
const maxMessageText = 1024 * 1024;
// Each message is read at once by the other end, which refuses what it cannot keep one by one.
const maxMessageCalls = 500;

// The end of the message that starts with the call at `start`: a call longer than the texts of a
// message goes alone.
function messageEnd(start) {
  let end = start + 1;
  let size = unsent[start].length;
  while (end < unsent.length && end - start < maxMessageCalls
         && size + unsent[end].length <= maxMessageText) {
    size += unsent[end].length;
    end += 1;
  }
  return end;
}

function send() {
  if (!dispatcher) return;
  for (let start = 0; start < unsent.length;) {
    const end = messageEnd(start);
    dispatcher.request = stringify(unsent.slice(start, end));
    start = end;
  }
  unsent.length = 0;
}

function call(method, args) {
  return new Promise((resolve, reject) => {
    const id = documentId + callCount++;
    const text = stringify([id, String(method), args]);
    if (text.length > maxCallText) throw new Error('the arguments are too large');
    waiting.set(id, { resolve, reject });
    if (unsent.push(text) === 1) defer(send);
  });
}

// The parts of a long text that came ahead of the message that uses it.
let partsAhead = [];

// The whole text, or null when some of its parts went to an earlier document.
function joined(last, count) {
  const whole = partsAhead.length === count ? partsAhead.join('') + last : null;
  partsAhead = [];
  return whole;
}

function settle(id, ok, last, count) {
  const text = joined(last, count);
  const promise = waiting.get(id);
  if (!promise || text === null) return;
  waiting.delete(id);
  if (ok) promise.resolve(text === '' ? undefined : parse(text));
  else promise.reject(new Error(text));
}

function parseOrKeep(text) {
  try {
    return parse(text);
  } catch (error) {
    return text;
  }
}

// These built-in functions would run the text that they are called with. They are known by their
// source text, because each frame of the page has copies of its own.
const sourceOf = (value) => Function.prototype.toString.call(value);
const evaluators = new Set([
  window.eval, Function, setTimeout, setInterval, window.open,
  document.write, document.writeln, location.assign, location.replace,
].map(sourceOf));
const isPageFunction = (value) => typeof value === 'function' && !evaluators.has(sourceOf(value));

function callPageFunction(name, last, raw, count) {
  const text = joined(last, count);
  if (text === null) return;
  const path = name.split('.');
  const key = path.pop();
  const owner = path.reduce((object, step) => (object == null ? object : object[step]), window);
  if (owner != null && isPageFunction(owner[key])) owner[key](raw ? parseOrKeep(text) : text);
}

Object.defineProperty(window, 'halix', { value: { call }, enumerable: true });

new QWebChannel(qt.webChannelTransport, (channel) => {
  dispatcher = channel.objects.dispatcher;
  // Whatever an earlier document of this page asked for ends here.
  dispatcher.document = documentId;
  dispatcher.textPart.connect((part) => partsAhead.push(part));
  dispatcher.settled.connect(settle);
  dispatcher.refusedAll.connect(
    (ids, reason) => ids.forEach((id) => settle(id, false, reason, 0)));
  dispatcher.functionCalled.connect(callPageFunction);
  send();
});
