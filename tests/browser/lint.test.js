// ESLint over the emulation as the program carries it (the joined sections) and over the scripts
// of the browser tests and the benchmark: an undefined name, an unused variable or a name used
// before its declaration fails, so that a section that leans on a later one shows here.
'use strict';

const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { Linter } = require('eslint');
const globals = require('globals');

const { emulationScript } = require('./harness');

const RULES = {
    'no-undef': 'error',
    'no-unused-vars': ['error', { caughtErrors: 'none' }],
    'no-use-before-define': ['error', { functions: false, classes: false, variables: true }],
};

const EMULATION = {
    files: ['**/legacy-emulation.js'],
    languageOptions: { ecmaVersion: 2020, sourceType: 'script', globals: globals.browser },
    rules: RULES,
};

// The node scripts hand functions to the page, so browser names are defined in them too.
const NODE_SCRIPTS = {
    files: ['**/*.js'],
    ignores: ['**/legacy-emulation.js'],
    languageOptions: { ecmaVersion: 2022, sourceType: 'commonjs', globals: { ...globals.node, ...globals.browser } },
    rules: RULES,
};

const repository = path.join(__dirname, '..', '..');

// file: a path within the repository.
function problems(file, text) {
    const messages = new Linter({ cwd: repository }).verify(text, [EMULATION, NODE_SCRIPTS], path.join(repository, file));
    return messages.map((message) => `${file}:${message.line}:${message.column}: ${message.message} (${message.ruleId})`);
}

const scripts = [
    ...fs.readdirSync(__dirname).filter((name) => name.endsWith('.js')).map((name) => path.join('tests', 'browser', name)),
    path.join('bench', 'browser', 'viewer-benchmark.js'),
];

describe('lint', () => {
    it('finds no undefined name, unused variable or use before declaration in the emulation', () => {
        assert.deepEqual(problems('serve/legacy-emulation.js', emulationScript().toString('utf8')), []);
    });

    it('finds a name the emulation uses but never defines', () => {
        const faulty = emulationScript().toString('utf8').replace("'use strict';", "'use strict';\n    undefinedHelper();");
        assert.match(problems('serve/legacy-emulation.js', faulty).join('\n'), /'undefinedHelper' is not defined/);
    });

    for (const script of scripts) {
        it(`finds no undefined name or unused variable in ${script}`, () => {
            assert.deepEqual(problems(script, fs.readFileSync(path.join(repository, script), 'utf8')), []);
        });
    }
});
