// The oldest browsers the web page supports: the last three years of Chromium, Firefox and
// Safari, and Safari on iOS 15.4 and later (the first with Web Locks, which the page uses to keep
// one game per player). Safari 15.4 is the floor for the language: it has ES2022 but for class
// static blocks and, from ES2018, regular-expression lookbehind (both came with 16.4); a script
// that uses either fails to load there, so no window of the game ever appears.
//
// Run from the repository's top: eslint -c tools/web-lint/eslint.config.js web/page web/sw.js
'use strict';

const esx = require('eslint-plugin-es-x');

module.exports = [
  {
    files: ['web/**/*.js'],
    languageOptions: { ecmaVersion: 'latest', sourceType: 'module' },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    plugins: { 'es-x': esx },
    rules: {
      ...esx.configs['flat/restrict-to-es2022'].rules,
      'es-x/no-class-static-block': 'error',
      'es-x/no-regexp-lookbehind-assertions': 'error',
    },
  },
];
