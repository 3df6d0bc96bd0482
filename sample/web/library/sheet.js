import { el } from '/shared/dom.js';

/** A drawing of the document's first page. */
export default ({ name, suffix }) => el('div', { className: `sheet ${suffix}` }, el('strong', {}, name));
