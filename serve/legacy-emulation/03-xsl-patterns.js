    // ---------------------------------------------------------------------------------------
    // 2. XSL patterns
    //
    // The subset the page builds: steps separated by "/", each a child element name or "*",
    // each with any number of filters [. = 'literal'] or [name = 'literal']. A node's value in a
    // filter is its text. Literals have no escapes, so a quote inside one ends it; anything
    // outside the subset throws.
    // ---------------------------------------------------------------------------------------

    // Patterns are parsed once; the cache is emptied when it grows large, since syncChanges
    // builds a new pattern for every record.
    const parsedPatterns = new Map();
    const PARSED_PATTERNS_KEPT = 1000;

    function parsePattern(source) {
        const text = String(source);
        let steps = parsedPatterns.get(text);
        if (!steps) {
            steps = readPattern(text);
            if (parsedPatterns.size >= PARSED_PATTERNS_KEPT) {
                parsedPatterns.clear();
            }
            parsedPatterns.set(text, steps);
        }
        return steps;
    }

    function readPattern(text) {
        let position = 0;

        const fail = (expected) => {
            throw new LegacyError('XSL pattern "' + text + '": expected ' + expected + ' at position ' + position);
        };
        const skipBlanks = () => {
            while (position < text.length && /\s/.test(text[position])) {
                position++;
            }
        };
        const take = (token) => {
            skipBlanks();
            if (text.startsWith(token, position)) {
                position += token.length;
                return true;
            }
            return false;
        };
        const name = () => {
            skipBlanks();
            const match = /^(\*|[A-Za-z_][\w.-]*(:[A-Za-z_][\w.-]*)?)/.exec(text.slice(position));
            if (!match) {
                fail('a name');
            }
            position += match[0].length;
            return match[0];
        };
        const literal = () => {
            skipBlanks();
            const quote = text[position];
            if (quote !== "'" && quote !== '"') {
                fail('a quoted literal');
            }
            const end = text.indexOf(quote, position + 1);
            if (end < 0) {
                fail('the closing quote');
            }
            const value = text.slice(position + 1, end);
            position = end + 1;
            return value;
        };

        const steps = [];
        do {
            const step = { name: name(), filters: [] };
            while (take('[')) {
                const operand = take('.') ? '.' : name();
                if (!take('=')) {
                    fail('"="');
                }
                step.filters.push({ operand, value: literal() });
                if (!take(']')) {
                    fail('"]"');
                }
            }
            steps.push(step);
        } while (take('/'));
        skipBlanks();
        if (position !== text.length) {
            fail('the end of the pattern');
        }
        return steps;
    }

    // The first node that steps select, found without listing the others where a single step
    // without filters allows it.
    function firstSelected(contextNative, steps) {
        if (steps.length === 1 && steps[0].filters.length === 0) {
            const name = steps[0].name;
            for (let child = contextNative.firstElementChild; child; child = child.nextElementSibling) {
                if (name === '*' || child.nodeName === name) {
                    return child;
                }
            }
            return null;
        }
        const found = selectNodes(contextNative, steps);
        return found.length ? found[0] : null;
    }

    function passesFilter(native, filter) {
        if (filter.operand === '.') {
            return textOf(native) === filter.value;
        }
        return childElements(native, filter.operand).some((child) => textOf(child) === filter.value);
    }

    // A step whose first filter is [. = 'literal'] looks its children up in a text index, so
    // that syncChanges, which asks once per record, takes time in proportion to the records and
    // not to their square.
    function selectNodes(contextNative, steps) {
        let nodes = [contextNative];
        for (const step of steps) {
            const [first, ...rest] = step.filters;
            const candidates = first && first.operand === '.'
                ? (node) => textIndex(node, step.name).get(first.value) || []
                : (node) => childElements(node, step.name).filter((child) => !first || passesFilter(child, first));
            nodes = nodes.flatMap(candidates).filter((node) => rest.every((filter) => passesFilter(node, filter)));
        }
        return nodes;
    }

    // Text indexes, per document: parent -> step name -> text -> the children with that text, in
    // document order. A change drops a document's indexes, but for the replacement of one child,
    // which the index of its parent follows.
    const textIndexes = new WeakMap();

    function textIndex(parent, name) {
        const nativeDocument = ownerDocumentOf(parent);
        if (!textIndexes.has(nativeDocument)) {
            textIndexes.set(nativeDocument, new Map());
        }
        const parents = textIndexes.get(nativeDocument);
        if (!parents.has(parent)) {
            parents.set(parent, new Map());
        }
        const byName = parents.get(parent);
        if (!byName.has(name)) {
            const index = new Map();
            for (const child of childElements(parent, name)) {
                addToTextIndex(index, child);
            }
            byName.set(name, index);
        }
        return byName.get(name);
    }

    function addToTextIndex(index, child) {
        const text = textOf(child);
        const children = index.get(text);
        if (!children) {
            index.set(text, [child]);
            return;
        }
        const following = children.findIndex(
            (other) => (child.compareDocumentPosition(other) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0);
        children.splice(following < 0 ? children.length : following, 0, child);
    }

    function removeFromTextIndex(index, child) {
        const text = textOf(child);
        const children = index.get(text) || [];
        const at = children.indexOf(child);
        if (at >= 0) {
            children.splice(at, 1);
        }
        if (children.length === 0) {
            index.delete(text);
        }
    }

    function updateTextIndexes(nativeDocument, replacement) {
        const parents = textIndexes.get(nativeDocument);
        if (!parents) {
            return;
        }
        const byName = replacement ? parents.get(replacement.parent) : undefined;
        if (!byName) {
            textIndexes.delete(nativeDocument);
            return;
        }
        // The texts of the parent's ancestors, and with them their indexes, have changed.
        for (const parent of parents.keys()) {
            if (parent !== replacement.parent) {
                parents.delete(parent);
            }
        }
        for (const [name, index] of byName) {
            const indexed = (child) => child.nodeType === Node.ELEMENT_NODE && (name === '*' || child.nodeName === name);
            if (indexed(replacement.removed)) {
                removeFromTextIndex(index, replacement.removed);
            }
            if (indexed(replacement.added)) {
                addToTextIndex(index, replacement.added);
            }
        }
    }
