// How fast the published viewer page is with the legacy-browser emulation, side by side with two
// anchors of the same rows and cell texts in the same run: a plain static HTML table (for the
// load) and a page that keeps the rows in a JS array, sorts them with Array.prototype.sort and
// rebuilds the tbody (for the sort). Load, sort and a search step are timed in the page from the
// action to the next painted frame after every row is drawn; medians of the runs are printed
// with their ratios to the anchors, for Chromium and Firefox ESR.
//
// Usage (after `npm ci --prefix tests/browser` and building the publish_folder target):
//   TABLOOM_PUBLISH_TOOL=build-test/tests/browser/publish_folder node bench/browser/viewer-benchmark.js
//     [--sizes 1000,10000,100000] [--runs 5] [--browsers chromium,firefox] [--emulation FILE]
//     [--no-search-above N] [--saved]
// With --saved (and TABLOOM_BINARY naming the tabloom program), the page measured is the one
// `tabloom --export-page` saves, and it and both anchors are opened from disk.
'use strict';
/* global nextPaint, idled -- the page's own, defined by MEASURING_SCRIPT */

const fs = require('node:fs');
const path = require('node:path');
const { parseArgs } = require('node:util');

const { publish, serveWithEmulation, exportPage, fileUrl, launchBrowser, makeTemporaryRoot } = require('../../tests/browser/harness');

const CAPTIONS = ['Name', 'Street', 'Taste', 'Link'];
const FIRST_NAMES = ['Ada', 'Blaise', 'Grace', 'Alan', 'Edsger', 'Barbara', 'Donald', 'Niklaus', 'Frances', 'John'];
const STREETS = ['Analytical Row', 'Pascal Lane', 'Hopper Street', 'Turing Way', 'Dijkstra Road', 'Liskov Avenue'];
const TASTES = ['sweet', 'sour', 'bitter', 'mild', 'salty', 'umami', 'tart'];
const SEARCH_WORD = 'quince';
const SEARCH_EVERY = 97;

// Records a person might type: names, addresses, a word, now and then a link; every
// SEARCH_EVERY-th record holds the search word.
function makeRecords(count) {
    const records = [];
    for (let index = 0; index < count; index++) {
        const scrambled = (index * 7919) % count;
        records.push([
            `${FIRST_NAMES[scrambled % FIRST_NAMES.length]} ${scrambled}`,
            `${(scrambled % 300) + 1} ${STREETS[index % STREETS.length]}`,
            index % SEARCH_EVERY === 5 ? `${SEARCH_WORD} ${TASTES[index % TASTES.length]}` : TASTES[scrambled % TASTES.length],
            index % 10 === 0 ? `http://example.org/${scrambled}` : '',
        ]);
    }
    return records;
}

function escapeHtml(text) {
    return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

const CELL_IDS = ['td3', 'td0', 'td1', 'td0'];

function pageHead(title) {
    return `<HTML>\n<HEAD>\n<TITLE>${title}</TITLE>\n<LINK REL="stylesheet" TYPE="text/css" HREF="db.css" />\n</HEAD>\n<BODY>\n`
        + CAPTIONS.map((caption, index) => `<INPUT TYPE=BUTTON VALUE="${caption}" id=inp data-field=${index}>`).join('');
}

function staticTable(records) {
    const rows = records.map((cells) => '<TR>' + cells.map((cell, index) =>
        `<TD id=${CELL_IDS[index]}><SPAN>${escapeHtml(cell)}</SPAN></TD>`).join('') + '</TR>\n');
    return pageHead('static') + '<TABLE id=table1 border=1>\n<THEAD><TR>'
        + CAPTIONS.map((caption) => `<TH>${escapeHtml(caption)}</TH>`).join('') + '</TR></THEAD>\n<TBODY>\n'
        + rows.join('') + '</TBODY>\n</TABLE>\n</BODY>\n</HTML>\n';
}

function scriptedTable(records) {
    return pageHead('sorted in script') + `<TABLE id=table1 border=1>
<THEAD><TR>${CAPTIONS.map((caption) => `<TH>${escapeHtml(caption)}</TH>`).join('')}</TR></THEAD>
<TBODY></TBODY>
</TABLE>
<SCRIPT>
var records = ${JSON.stringify(records).replace(/</g, '\\u003c')};
var cellIds = ${JSON.stringify(CELL_IDS)};
// Rows are appended, not inserted with insertRow, which counts the rows so far at every call in
// Chromium and so takes time in the square of their number.
function rebuild(rows) {
    var body = document.createElement('tbody');
    for (var r = 0; r < rows.length; r++) {
        var row = body.appendChild(document.createElement('tr'));
        for (var c = 0; c < 4; c++) {
            var cell = row.appendChild(document.createElement('td'));
            cell.id = cellIds[c];
            var span = document.createElement('span');
            span.textContent = rows[r][c];
            cell.appendChild(span);
        }
    }
    var table = document.getElementById('table1');
    table.replaceChild(body, table.tBodies[0]);
}
function sortBy(field) {
    rebuild(records.slice().sort(function (a, b) { return a[field] < b[field] ? -1 : a[field] > b[field] ? 1 : 0; }));
}
document.querySelectorAll('input[data-field]').forEach(function (button) {
    button.onclick = function () { sortBy(Number(button.dataset.field)); };
});
rebuild(records);
</SCRIPT>
</BODY>
</HTML>
`;
}

// Installed before every page: marks the first painted frame after the load event. A person
// types a word before searching: idled() waits for an idle period that nothing else used.
const MEASURING_SCRIPT = `
window.nextPaint = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
window.idled = () => new Promise((resolve) => requestIdleCallback(function check(deadline) {
    if (deadline.timeRemaining() > 40) resolve(); else requestIdleCallback(check);
}));
addEventListener('load', () => nextPaint().then(() => { window.loadedAndPainted = performance.now(); }));
`;

async function waitFor(viewer, pageFunction) {
    for (;;) {
        const value = await viewer.evaluate(pageFunction);
        if (value !== undefined && value !== null) {
            return value;
        }
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
}

async function measureLoad(viewer, url, rowCount) {
    await viewer.open(url, { timeout: 0 });
    const milliseconds = await waitFor(viewer, () => window.loadedAndPainted);
    const rows = await viewer.evaluate(() => document.querySelectorAll('#table1 tbody tr').length);
    if (rows !== rowCount) {
        throw new Error(`${url} shows ${rows} rows, not ${rowCount}`);
    }
    return milliseconds;
}

function measureSort(viewer, position) {
    return viewer.evaluate(async (index) => {
        const button = document.querySelectorAll('#table1 thead input, input[data-field]')[index];
        const start = performance.now();
        button.click();
        await nextPaint();
        return performance.now() - start;
    }, position);
}

async function measureSearchStep(viewer, expectedAlerts) {
    const milliseconds = await viewer.evaluate(async (word) => {
        document.getElementsByName('textbox')[0].value = word;
        await idled();
        const start = performance.now();
        document.getElementById('btnSearch').click();
        await nextPaint();
        return performance.now() - start;
    }, SEARCH_WORD);
    const selected = await viewer.evaluate(() => String(window.getSelection()).toLowerCase());
    if (selected !== SEARCH_WORD || viewer.alerts.length !== expectedAlerts) {
        throw new Error(`a search step selected "${selected}" with ${viewer.alerts.length} alerts`);
    }
    return milliseconds;
}

function median(values) {
    const sorted = values.filter((value) => value !== undefined).sort((a, b) => a - b);
    return sorted.length ? sorted[Math.floor(sorted.length / 2)] : undefined;
}

// The saved page and the anchors as files of the folder, with the page saved from db.htm first.
function openFromDisk(folder) {
    const saving = exportPage(folder, path.join(folder, 'db-today.htm'));
    if (saving.status !== 0) {
        throw new Error(`tabloom --export-page failed: ${saving.stderr}`);
    }
    return {
        url: (name) => fileUrl(path.join(folder, name === 'db.htm' ? 'db-today.htm' : name)),
        close: async () => {},
    };
}

async function benchmarkSize(browser, root, size, options) {
    const records = makeRecords(size);
    const folder = publish(path.join(root, `records-${size}`), records, CAPTIONS);
    fs.writeFileSync(path.join(folder, 'static.htm'), staticTable(records));
    fs.writeFileSync(path.join(folder, 'scripted.htm'), scriptedTable(records));
    const server = options.saved ? openFromDisk(folder) : await serveWithEmulation(folder, { emulation: options.emulation });
    const times = { staticLoad: [], scriptedSort: [], load: [], sort: [], firstSearch: [], nextSearch: [] };
    try {
        for (let run = 0; run < options.runs; run++) {
            const button = run % 4;
            const viewer = await browser.newViewer();
            await viewer.addInitScript(MEASURING_SCRIPT);
            try {
                times.staticLoad.push(await measureLoad(viewer, server.url('static.htm'), size));
                await measureLoad(viewer, server.url('scripted.htm'), size);
                times.scriptedSort.push(await measureSort(viewer, button));
                times.load.push(await measureLoad(viewer, server.url('db.htm'), size));
                if (size <= options.searchUpTo) {
                    times.firstSearch.push(await measureSearchStep(viewer, 0));
                    times.nextSearch.push(await measureSearchStep(viewer, 0));
                }
                times.sort.push(await measureSort(viewer, button));
            } finally {
                await viewer.close();
            }
        }
    } finally {
        await server.close();
        fs.rmSync(folder, { recursive: true, force: true });
    }
    return Object.fromEntries(Object.entries(times).map(([name, values]) => [name, median(values)]));
}

function seconds(milliseconds) {
    if (milliseconds === undefined) {
        return 'not run';
    }
    return milliseconds >= 1000 ? `${(milliseconds / 1000).toFixed(2)} s` : `${Math.round(milliseconds)} ms`;
}

function ratio(value, anchor) {
    return value === undefined ? '' : ` (${(value / anchor).toFixed(2)}×)`;
}

function report(browserName, size, medians) {
    return `| ${browserName} | ${size.toLocaleString('en')} `
        + `| ${seconds(medians.load)} vs ${seconds(medians.staticLoad)} static${ratio(medians.load, medians.staticLoad)} `
        + `| ${seconds(medians.sort)} vs ${seconds(medians.scriptedSort)}${ratio(medians.sort, medians.scriptedSort)} `
        + `| ${seconds(medians.firstSearch)}${ratio(medians.firstSearch, medians.staticLoad)}, `
        + `then ${seconds(medians.nextSearch)}${ratio(medians.nextSearch, medians.staticLoad)} |`;
}

async function main() {
    const { values } = parseArgs({
        options: {
            sizes: { type: 'string', default: '1000,10000,100000' },
            runs: { type: 'string', default: '5' },
            browsers: { type: 'string', default: 'chromium,firefox' },
            emulation: { type: 'string' },
            'no-search-above': { type: 'string', default: String(Number.MAX_SAFE_INTEGER) },
            saved: { type: 'boolean', default: false },
        },
    });
    const options = {
        runs: Number(values.runs),
        emulation: values.emulation ? path.resolve(values.emulation) : undefined,
        searchUpTo: Number(values['no-search-above']),
        saved: values.saved,
    };
    console.log(`Medians of ${options.runs}; ratios to the static table's load, and for the sort to the sort in script.`);
    console.log('| Browser | Records | Load | Sort | Search step: first, next (after the page idled) |');
    console.log('|---|---|---|---|---|');
    const root = makeTemporaryRoot();
    try {
        for (const browserName of values.browsers.split(',')) {
            const browser = await launchBrowser(browserName);
            try {
                for (const size of values.sizes.split(',').map(Number)) {
                    console.log(report(browserName, size, await benchmarkSize(browser, root, size, options)));
                }
            } finally {
                await browser.close();
            }
        }
    } finally {
        fs.rmSync(root, { recursive: true, force: true });
    }
}

main().catch((error) => {
    console.error(error);
    process.exitCode = 1;
});
