// Called with a list of {target, name, json}: sets window.NAME on the pages below each target.
(values) => {
  for (const { target, name, json } of values) {
    const { origin, pathname } = new URL(target);
    if (location.origin !== origin || !location.pathname.startsWith(pathname)) continue;
    const path = name.replace(/^window\./, '').split('.');
    const key = path.pop();
    const owner = path.reduce((object, step) => (object[step] = object[step] || {}), window);
    owner[key] = json === '' ? undefined : JSON.parse(json);
  }
}
