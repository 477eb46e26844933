// The operator console: asks for the admin token once (kept for the tab in sessionStorage),
// then reads /console/data every few seconds and draws it. Every text from the server is put
// in with textContent, never as markup: package names come from any client that reports.
'use strict';

const TOKEN_KEY = 'gamepack-admin-token';
const REFRESH_MS = 3000;
const MAX_PACKAGES = 8; // lines in the chart
const MAX_ROWS = 50; // rows in the table, the most shown first
const COLOURS = ['#2563eb', '#db2777', '#059669', '#d97706', '#7c3aed', '#0891b2', '#dc2626', '#4b5563'];
const SVG = 'http://www.w3.org/2000/svg';
const DAY_MS = 86400000;

const $ = (id) => document.getElementById(id);
let timer = null;

function token() {
  return sessionStorage.getItem(TOKEN_KEY);
}

function showLogin(denied) {
  clearTimeout(timer);
  $('console').hidden = true;
  $('signout').hidden = true;
  $('login').hidden = false;
  $('login-form').classList.toggle('denied', denied);
  $('login-title').textContent = denied ? '401: token not accepted' : 'Admin token';
  $('login-message').textContent = denied
    ? 'The server refused this token. Enter the one from its --admin-token-file.'
    : "Enter the token from the server's --admin-token-file. It is kept for this tab only.";
  $('updated').textContent = '';
  $('token').value = '';
  $('token').focus();
}

async function refresh() {
  clearTimeout(timer);
  let reply;
  try {
    reply = await fetch('/console/data', { headers: { Authorization: `Bearer ${token()}` }, cache: 'no-store' });
  } catch (error) {
    $('updated').textContent = `server unreachable (${error.message}), retrying`;
    timer = setTimeout(refresh, REFRESH_MS);
    return;
  }
  if (reply.status === 401) {
    sessionStorage.removeItem(TOKEN_KEY);
    showLogin(true);
    return;
  }
  if (!reply.ok) {
    $('updated').textContent = `the server answered ${reply.status}, retrying`;
    timer = setTimeout(refresh, REFRESH_MS);
    return;
  }
  render(await reply.json());
  timer = setTimeout(refresh, REFRESH_MS);
}

function dayLabel(day) {
  return new Date(day * DAY_MS).toISOString().slice(5, 10);
}

function timeLabel(ms) {
  return new Date(ms).toLocaleString(undefined, { hour12: false });
}

// Sums per promoted package: per action a count for each of the shown days.
function byPackage(data) {
  const first = data.today - data.days + 1;
  const packages = new Map();
  for (const t of data.totals) {
    if (t.day < first || t.day > data.today) continue;
    if (!packages.has(t.target)) {
      packages.set(t.target, { name: t.target, show: new Array(data.days).fill(0), click: new Array(data.days).fill(0) });
    }
    const series = packages.get(t.target)[t.action];
    if (series) series[t.day - first] += t.count;
  }
  const sum = (values) => values.reduce((a, b) => a + b, 0);
  return [...packages.values()]
    .map((p) => ({ ...p, shows: sum(p.show), clicks: sum(p.click) }))
    .sort((a, b) => b.shows - a.shows || b.clicks - a.clicks || a.name.localeCompare(b.name));
}

function svg(name, attributes, parent) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
  if (parent) parent.appendChild(element);
  return element;
}

function niceMax(value) {
  if (value <= 4) return 4;
  const step = 10 ** Math.floor(Math.log10(value));
  for (const m of [1, 2, 2.5, 5, 10]) if (m * step >= value) return m * step;
  return 10 * step;
}

function drawChart(data, packages) {
  // Drawn at the size it is shown, so its texts keep their size on a narrow window.
  const width = Math.max(480, $('chart').clientWidth), height = 300, left = 48, right = 16, top = 12, bottom = 28;
  const chart = svg('svg', { viewBox: `0 0 ${width} ${height}`, role: 'img', 'aria-label': 'shows and clicks per day' });
  const first = data.today - data.days + 1;
  const shown = packages.slice(0, MAX_PACKAGES);
  const max = niceMax(Math.max(0, ...shown.flatMap((p) => [...p.show, ...p.click])));
  const x = (i) => left + (i * (width - left - right)) / (data.days - 1);
  const y = (v) => top + (height - top - bottom) * (1 - v / max);
  for (let k = 0; k <= 4; ++k) {
    const value = (max * k) / 4;
    svg('line', { class: 'axis', x1: left, x2: width - right, y1: y(value), y2: y(value) }, chart);
    const label = svg('text', { class: 'tick', x: left - 8, y: y(value) + 4, 'text-anchor': 'end' }, chart);
    label.textContent = Number.isInteger(value) ? value : value.toFixed(1);
  }
  for (let i = 0; i < data.days; i += 1) {
    if ((data.days - 1 - i) % 5 !== 0) continue;
    const label = svg('text', { class: 'tick', x: x(i), y: height - 8, 'text-anchor': 'middle' }, chart);
    label.textContent = i === data.days - 1 ? 'today' : dayLabel(first + i);
  }
  shown.forEach((p, index) => {
    const colour = COLOURS[index % COLOURS.length];
    for (const action of ['show', 'click']) {
      const counts = p[action];
      const line = svg('polyline', {
        points: counts.map((v, i) => `${x(i).toFixed(1)},${y(v).toFixed(1)}`).join(' '),
        fill: 'none', stroke: colour, 'stroke-width': action === 'show' ? 2.5 : 2,
        'stroke-dasharray': action === 'click' ? '6 4' : 'none', 'stroke-linejoin': 'round',
        'data-action': action, 'data-counts': counts.join(','),
      }, chart);
      line.dataset.package = p.name;
      counts.forEach((v, i) => {
        if (v === 0) return;
        const dot = svg('circle', { cx: x(i), cy: y(v), r: 3, fill: colour }, chart);
        svg('title', {}, dot).textContent = `${p.name} ${action}s on ${dayLabel(first + i)}: ${v}`;
      });
    }
  });
  if (shown.length === 0) {
    const empty = svg('text', { class: 'empty', x: width / 2, y: height / 2, 'text-anchor': 'middle' }, chart);
    empty.textContent = 'no reports in the last 30 days';
  }
  $('chart').replaceChildren(chart);

  const legend = [];
  shown.forEach((p, index) => {
    for (const action of ['show', 'click']) {
      const item = document.createElement('span');
      const swatch = document.createElement('i');
      swatch.style.borderColor = COLOURS[index % COLOURS.length];
      if (action === 'click') swatch.className = 'dashed';
      item.append(swatch, `${p.name} ${action}s`);
      legend.push(item);
    }
  });
  $('legend').replaceChildren(...legend);
}

function rate(clicks, shows) {
  return shows > 0 ? `${((100 * clicks) / shows).toFixed(1)} %` : '–';
}

function drawTable(data, packages) {
  const rows = packages.slice(0, MAX_ROWS).map((p) => {
    const row = document.createElement('tr');
    const cells = [p.name, p.shows, p.clicks, rate(p.clicks, p.shows), p.show[data.days - 1], p.click[data.days - 1]];
    for (const value of cells) {
      const cell = document.createElement('td');
      cell.textContent = value;
      row.appendChild(cell);
    }
    row.dataset.package = p.name;
    return row;
  });
  const note = packages.length === 0 ? 'no reports yet'
    : packages.length > MAX_ROWS ? `and ${packages.length - MAX_ROWS} more packages with fewer shows` : null;
  if (note) {
    const row = document.createElement('tr');
    const cell = document.createElement('td');
    cell.colSpan = 6;
    cell.className = 'muted';
    cell.textContent = note;
    row.appendChild(cell);
    rows.push(row);
  }
  $('packages').tBodies[0].replaceChildren(...rows);
}

function drawHealth(data, packages) {
  const db = $('health-db');
  db.textContent = data.database.reachable ? 'reachable' : 'unreachable';
  db.className = `big ${data.database.reachable ? 'ok' : 'down'}`;
  $('health-db-error').textContent = data.database.error;
  $('health-rate').textContent = data.health.reportsPerSecond.toFixed(1);
  // The upper edge of the latency bucket that holds the 99th percentile.
  $('health-p99').textContent = data.health.p99Ms > 0 ? `≤ ${data.health.p99Ms} ms` : '–';
  const shows = packages.reduce((a, p) => a + p.show[data.days - 1], 0);
  const clicks = packages.reduce((a, p) => a + p.click[data.days - 1], 0);
  $('today-shows').textContent = `${shows} / ${clicks}`;
  $('today-detail').textContent = `shows / clicks, click-through ${rate(clicks, shows)}`;
}

function drawConfig(config) {
  $('config-loaded').textContent = `loaded ${timeLabel(config.loadedAtMs)}`;
  const refusal = $('config-refusal');
  refusal.hidden = config.refusal === '';
  refusal.textContent = config.refusal === '' ? '' : `Refused ${timeLabel(config.refusedAtMs)}, the reply below stays: ${config.refusal}`;
  const warnings = $('config-warnings');
  warnings.hidden = config.warnings.length === 0;
  warnings.textContent = config.warnings.join('; ');
  $('config-source').textContent = `${config.path} · pictures from ${config.imagesDir} (${config.pictures.length} files)`;
  let reply = config.reply;
  try {
    reply = JSON.stringify(JSON.parse(config.reply), null, 2);
  } catch {
    // not JSON (the server's broken or empty mode): shown as sent
  }
  $('reply').textContent = reply === '' ? '(empty reply)' : reply;
}

function render(data) {
  $('login').hidden = true;
  $('console').hidden = false;
  $('signout').hidden = false;
  const packages = byPackage(data);
  drawHealth(data, packages);
  drawChart(data, packages);
  drawTable(data, packages);
  drawConfig(data.config);
  $('updated').textContent = `updated ${timeLabel(data.nowMs)}`;
}

document.addEventListener('DOMContentLoaded', () => {
  $('login-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const value = $('token').value.trim();
    if (value === '') return;
    sessionStorage.setItem(TOKEN_KEY, value);
    refresh();
  });
  $('signout').addEventListener('click', () => {
    sessionStorage.removeItem(TOKEN_KEY);
    showLogin(false);
  });
  if (token()) refresh();
  else showLogin(false);
});
