// Takes the README's pictures of a published page: docs/viewer-served-chromium.png and
// docs/viewer-served-firefox.png as `tabloom --view` serves it, docs/saved-page-chromium.png and
// docs/saved-page-firefox.png as the page saved by `tabloom --export-page` shows opened from
// disk, and docs/viewer-plain.png as Chromium shows db.htm opened from disk.
//
// Usage: TABLOOM_PUBLISH_TOOL=build-test/tests/browser/publish_folder TABLOOM_BINARY=build-test/app/tabloom \
//        node tests/browser/screenshots.js
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const { publish, startServer, exportPage, fileUrl, launchBrowser, makeTemporaryRoot } = require('./harness');

const DOCS = path.join(__dirname, '..', '..', 'docs');
const VIEWPORT = { width: 820, height: 420 };
const CAPTIONS = ['Fruit', 'Colour', 'Taste', 'More'];
const RECORDS = [
    ['Lemon', 'Yellow', 'sour', 'http://en.wikipedia.org/wiki/Lemon'],
    ['Apple', 'Red', 'sweet', ''],
    ['Cherry', 'Dark red', 'sweet', ''],
    ['Banana', 'Yellow', 'mild', 'http://en.wikipedia.org/wiki/Banana'],
];

async function takePictures(browserName, pictures) {
    const browser = await launchBrowser(browserName);
    try {
        for (const [url, file] of pictures) {
            const viewer = await browser.newViewer({ viewport: VIEWPORT });
            await viewer.open(url);
            await viewer.screenshot(path.join(DOCS, file));
            await viewer.close();
            console.log(`wrote docs/${file}`);
        }
    } finally {
        await browser.close();
    }
}

async function main() {
    const root = makeTemporaryRoot();
    const folder = publish(path.join(root, 'fruit'), RECORDS, CAPTIONS);
    const savedPage = path.join(root, 'db-today.htm');
    const saving = exportPage(folder, savedPage);
    if (saving.status !== 0) {
        throw new Error(`tabloom --export-page failed: ${saving.stderr}`);
    }
    const server = await startServer(folder);
    try {
        await takePictures('chromium', [
            [server.url('db.htm'), 'viewer-served-chromium.png'],
            [fileUrl(savedPage), 'saved-page-chromium.png'],
            [fileUrl(path.join(folder, 'db.htm')), 'viewer-plain.png'],
        ]);
        await takePictures('firefox', [
            [server.url('db.htm'), 'viewer-served-firefox.png'],
            [fileUrl(savedPage), 'saved-page-firefox.png'],
        ]);
    } finally {
        await server.close();
        fs.rmSync(root, { recursive: true, force: true });
    }
}

main().catch((error) => {
    console.error(error);
    process.exitCode = 1;
});
