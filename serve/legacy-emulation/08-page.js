    // ---------------------------------------------------------------------------------------
    // 8. Names and innerText
    //
    // The old engine made every element with a NAME a global of the page, as current browsers
    // still do for ids: one element as itself, several as a collection. A name that is already
    // a global, or becomes one by a script, is left alone. innerText is standard now and is
    // only supplied where a browser lacks it.
    // ---------------------------------------------------------------------------------------

    function exposeName(element) {
        const name = element.getAttribute('name');
        if (!name || name in global) {
            return;
        }
        Object.defineProperty(global, name, {
            configurable: true,
            enumerable: false,
            get() {
                const named = document.getElementsByName(name);
                return named.length === 1 ? named[0] : named;
            },
            set(value) {
                Object.defineProperty(global, name, { value, writable: true, configurable: true, enumerable: true });
            },
        });
    }

    // Exposes the names of element (when it has one) and of its descendants.
    function exposeNames(element) {
        if (element.matches('[name]')) {
            exposeName(element);
        }
        element.querySelectorAll('[name]').forEach(exposeName);
    }

    if (!('innerText' in HTMLElement.prototype)) {
        Object.defineProperty(HTMLElement.prototype, 'innerText', {
            configurable: true,
            get() { return this.textContent; },
            set(value) { this.textContent = value; },
        });
    }

    // ---------------------------------------------------------------------------------------
    // 9. Conditional markup
    //
    // Current browsers read <![if IE 4]> and <![endif]> as comments and show what stands
    // between them. The old engine showed it only when the condition held; here the condition
    // is judged for Internet Explorer 6, and what it excludes is removed from the page.
    // Conditions are "IE", "IE n", "!IE", and "lt", "lte", "gt", "gte" before "IE n".
    // ---------------------------------------------------------------------------------------

    function conditionHolds(condition) {
        const match = /^\s*(!)?\s*(?:(lt|lte|gt|gte)\s+)?IE(?:\s+(\d+(?:\.\d+)?))?\s*$/i.exec(condition);
        if (!match) {
            throw new LegacyError('conditional markup: the condition "' + condition + '" is not understood');
        }
        const version = match[3] === undefined ? null : Number(match[3]);
        let holds = true;
        if (version !== null) {
            const comparisons = {
                lt: EMULATED_IE_VERSION < version,
                lte: EMULATED_IE_VERSION <= version,
                gt: EMULATED_IE_VERSION > version,
                gte: EMULATED_IE_VERSION >= version,
            };
            holds = match[2] ? comparisons[match[2].toLowerCase()] : Math.floor(version) === EMULATED_IE_VERSION;
        }
        return match[1] ? !holds : holds;
    }

    function applyConditionalMarkup(root) {
        const walker = document.createTreeWalker(root, NodeFilter.SHOW_COMMENT);
        const openings = [];
        while (walker.nextNode()) {
            const condition = /^\[if\s+(.*)\]$/.exec(walker.currentNode.data);
            if (condition) {
                openings.push({ comment: walker.currentNode, condition: condition[1] });
            }
        }
        for (const { comment, condition } of openings) {
            if (conditionHolds(condition)) {
                continue;
            }
            let node = comment.nextSibling;
            while (node && !(node.nodeType === Node.COMMENT_NODE && node.data === '[endif]')) {
                const next = node.nextSibling;
                node.remove();
                node = next;
            }
            if (!node) {
                throw new LegacyError('conditional markup: [if ' + condition + '] has no [endif] beside it');
            }
        }
    }

    // ---------------------------------------------------------------------------------------
    // 10. The hand cursor
    //
    // The old engine's name for the pointing hand was "hand", which current browsers call
    // "pointer" (Chromium still reads "hand" in a page without a doctype, Firefox not at all).
    // Only a cursor set through an element's style is translated; style sheets are not.
    // ---------------------------------------------------------------------------------------

    for (let prototype = Object.getPrototypeOf(document.createElement('span').style); prototype;
        prototype = Object.getPrototypeOf(prototype)) {
        const cursor = Object.getOwnPropertyDescriptor(prototype, 'cursor');
        if (cursor && cursor.set) {
            Object.defineProperty(prototype, 'cursor', Object.assign({}, cursor, {
                set(value) {
                    cursor.set.call(this, String(value).trim().toLowerCase() === 'hand' ? 'pointer' : value);
                },
            }));
            break;
        }
    }

    // ---------------------------------------------------------------------------------------
    // Start-up: names become globals as the page is read, so a script can use one as soon as
    // its element is there; islands, conditional markup and bound tables are dealt with once
    // the whole page has been read, before its load event.
    // ---------------------------------------------------------------------------------------

    new MutationObserver((mutations) => {
        for (const mutation of mutations) {
            mutation.addedNodes.forEach((node) => {
                if (node.nodeType === Node.ELEMENT_NODE) {
                    exposeNames(node);
                }
            });
        }
    }).observe(document, { childList: true, subtree: true });

    textModelObserver.observe(document, {
        childList: true, characterData: true, attributes: true, attributeOldValue: true, subtree: true,
    });

    document.addEventListener('DOMContentLoaded', () => {
        exposeNames(document.documentElement);
        applyConditionalMarkup(document);
        document.querySelectorAll('xml').forEach((island) => islandDocument(island));
        document.querySelectorAll('table[datasrc]').forEach(bindTable);
        prepareTextModel();
    }, { once: true });

    global.legacyEmulation = { version: EMULATED_IE_VERSION, LegacyError };
})(window);
