/** A new element: el('button', {className: 'primary', onclick}, 'Text', child, ...). */
export function el(tag, properties = {}, ...children) {
  const element = Object.assign(document.createElement(tag), properties);
  element.append(...children);
  return element;
}

export const button = (label, onclick, className = '') => el('button', { onclick, className }, label);

/** A titled box. */
export const card = (title, ...children) =>
  el('div', { className: 'card' }, el('h3', {}, title), ...children);

/** A grid of cards. */
export const cards = (...children) => el('div', { className: 'cards' }, ...children);

/** A line of controls. */
export const row = (...children) => el('div', { className: 'row' }, ...children);

export const note = (text = '') => el('p', { className: 'note' }, text);
