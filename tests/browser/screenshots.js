// Takes the README's pictures of a published page: docs/viewer-emulated.png and
// docs/viewer-emulated-firefox.png served with the legacy-browser emulation in Chromium and
// Firefox ESR, docs/viewer-plain.png as Chromium shows the file opened from disk.
//
// Usage: TABLOOM_PUBLISH_TOOL=build-test/tests/browser/publish_folder node tests/browser/screenshots.js
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const { publish, startServer, fileUrl, launchBrowser, makeTemporaryRoot } = require('./harness');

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
    const server = await startServer(folder);
    try {
        await takePictures('chromium', [
            [server.url('db.htm'), 'viewer-emulated.png'],
            [fileUrl(path.join(folder, 'db.htm')), 'viewer-plain.png'],
        ]);
        await takePictures('firefox', [[server.url('db.htm'), 'viewer-emulated-firefox.png']]);
    } finally {
        await server.close();
        fs.rmSync(root, { recursive: true, force: true });
    }
}

main().catch((error) => {
    console.error(error);
    process.exitCode = 1;
});
