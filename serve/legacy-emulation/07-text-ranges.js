    // ---------------------------------------------------------------------------------------
    // 7. Text ranges
    //
    // A text range covers a stretch of the page's visible text. That text is modelled as one
    // string: white space runs count as one blank, and a line break stands between blocks,
    // table cells and at BR, so no match crosses them. Form fields, scripts and islands hold no
    // page text. Positions are offsets into that string; a bookmark records them, so it keeps
    // its place only while the page text stays the same. As in the old engine, a search ignores
    // what its flags do not ask to match: case (4), diacritical marks (536870912), Kashida
    // (1073741824) and the Hamza or Madda on an Alef (2147483648); canonical and compatibility
    // equivalents always match ("ﬁ" and "fi"). Flag 2 asks for whole words, flag 1 searches
    // backwards.
    // ---------------------------------------------------------------------------------------

    const SKIPPED_ELEMENTS = new Set(['SCRIPT', 'STYLE', 'XML', 'TEXTAREA', 'SELECT', 'INPUT', 'NOSCRIPT', 'TEMPLATE']);
    const BOOKMARK_PREFIX = 'legacy-text-range:';
    const DEFAULT_SEARCH_COUNT = 1073741823;
    const MATCH_BACKWARDS = 1;
    const MATCH_WHOLE_WORD = 2;
    const MATCH_CASE = 4;
    const MATCH_DIACRITICS = 536870912;
    const MATCH_KASHIDA = 1073741824;
    const MATCH_ALEF_HAMZA = 2147483648;
    const FOLDING_FLAGS = MATCH_CASE | MATCH_DIACRITICS | MATCH_KASHIDA | MATCH_ALEF_HAMZA;
    const BLANK = /\s/;
    const RECORDS_DRAWN_BY_THE_WALK = 32;

    // A character with the marks that follow it folds as a whole: to its compatibility
    // decomposition, then without what the search does not match. The Hamza and Madda on an
    // Alef are marks of their own flag, whatever the flag for the other marks says.
    function foldCharacter(character, options) {
        let folded = character.normalize('NFKD');
        if ((options & MATCH_CASE) === 0) {
            folded = folded.toLowerCase();
        }
        if ((options & MATCH_ALEF_HAMZA) === 0) {
            folded = folded.replace(/\u0671/g, '\u0627').replace(/\u0627[\u0653-\u0655]+/g, '\u0627');
        }
        if ((options & MATCH_DIACRITICS) === 0) {
            folded = (options & MATCH_ALEF_HAMZA) === 0 ? folded.replace(/\p{M}/gu, '')
                : folded.replace(/(\u0627[\u0653-\u0655]+)|\p{M}/gu, (mark, alef) => alef || '');
        }
        if ((options & MATCH_KASHIDA) === 0) {
            folded = folded.replace(/\u0640/g, '');
        }
        return folded;
    }

    // Text as a search with some flags compares it, and where each folded offset came from.
    // Most characters fold to as many code units as they had; the others are kept as segments
    // (folded offset and length, original offset and length), in order, and offsets between
    // them differ by a constant.
    class FoldedText {
        constructor(options) {
            this.options = options;
            this.text = '';
            this.consumed = 0;
            this.segments = [];
        }

        // Folds the original text up to end, which must not cut a character from its marks.
        extend(original, end) {
            if (end <= this.consumed) {
                return this;
            }
            const chunk = original.slice(this.consumed, end);
            if (!/[^\0-\x7f]/.test(chunk)) {
                this.text += (this.options & MATCH_CASE) === 0 ? chunk.toLowerCase() : chunk;
            } else {
                const characters = /[\0-\x7f]+|[^\0-\x7f]\p{M}*/gu;
                for (let match = characters.exec(chunk); match; match = characters.exec(chunk)) {
                    const piece = match[0];
                    if (piece.charCodeAt(0) < 0x80) {
                        this.text += (this.options & MATCH_CASE) === 0 ? piece.toLowerCase() : piece;
                        continue;
                    }
                    const folded = foldCharacter(piece, this.options);
                    if (folded.length !== piece.length) {
                        this.segments.push({
                            folded: this.text.length, foldedLength: folded.length,
                            original: this.consumed + match.index, originalLength: piece.length,
                        });
                    }
                    this.text += folded;
                }
            }
            this.consumed = end;
            return this;
        }

        // The last segment whose key is at most offset, or -1.
        segmentAtOrBefore(key, offset) {
            let low = 0;
            let high = this.segments.length - 1;
            let found = -1;
            while (low <= high) {
                const middle = (low + high) >> 1;
                if (this.segments[middle][key] <= offset) {
                    found = middle;
                    low = middle + 1;
                } else {
                    high = middle - 1;
                }
            }
            return found;
        }

        // The original offset where a match starting at a folded offset starts: after any
        // characters that folded to nothing there.
        originalStart(offset) {
            const segment = this.segments[this.segmentAtOrBefore('folded', offset)];
            if (!segment) {
                return offset;
            }
            if (offset < segment.folded + segment.foldedLength) {
                return segment.original;
            }
            return segment.original + segment.originalLength + offset - segment.folded - segment.foldedLength;
        }

        // The original offset where a match ending at a folded offset ends: with the marks and
        // Kashidas that folded to nothing right after it.
        originalEnd(offset) {
            let index = this.segmentAtOrBefore('folded', offset);
            while (index >= 0 && this.segments[index].folded === offset && this.segments[index].foldedLength > 0) {
                index--;
            }
            const segment = this.segments[index];
            if (!segment) {
                return offset;
            }
            return segment.original + segment.originalLength + Math.max(0, offset - segment.folded - segment.foldedLength);
        }

        // The folded offset of an original one; inside a character, the end of its folding.
        foldedOffset(offset) {
            const segment = this.segments[this.segmentAtOrBefore('original', offset)];
            if (!segment) {
                return offset;
            }
            if (offset < segment.original + segment.originalLength) {
                return offset === segment.original ? segment.folded : segment.folded + segment.foldedLength;
            }
            return segment.folded + segment.foldedLength + offset - segment.original - segment.originalLength;
        }
    }

    // The model of a root's text: the text, and the pieces it is made of, one per text node that
    // gives it characters, in order. A piece knows where it starts in the text and which offset
    // of its node each of its characters comes from: base onwards, one by one, unless white
    // space was collapsed in it, when offsets lists them. Breaks belong to no piece. The model
    // is built by walking the page, which can be done a stretch at a time while the page idles.
    class TextModel {
        constructor(root) {
            this.root = root;
            this.chunks = [];
            this.length = 0;
            this.last = '';
            this.pieces = [];
            this.walk = [{ node: root, leaving: false }];
            this.joined = '';
            this.joinedChunks = 0;
            this.text = null;
            this.foldings = new Map();
            this.mayDraw = true;
            this.waiting = false;
            this.plans = new Map();
        }

        get done() {
            return this.text !== null;
        }

        // Walks on while goOn() says so (asked every few hundred nodes), to the end at most, or
        // until it waits for a filling table when mayDraw is false.
        advance(goOn, mayDraw = true) {
            const walk = this.walk;
            this.mayDraw = mayDraw;
            this.waiting = false;
            for (let count = 0; walk.length && !this.waiting && (count % 256 !== 0 || goOn()); count++) {
                const { node, leaving, drawing, next, plan } = walk.pop();
                if (drawing) {
                    this.visitCopy(drawing, next);
                } else if (leaving) {
                    this.addBreak();
                } else {
                    this.visit(node, plan);
                }
            }
            if (!walk.length && !this.waiting && this.text === null) {
                this.text = this.textSoFar();
                this.chunks = null;
            }
            return this;
        }

        complete() {
            return this.advance(() => true);
        }

        // Walks on until the text reaches offset, or to the end.
        reach(offset) {
            return this.advance(() => this.length < offset);
        }

        // The text modelled so far, all of it once the walk is done.
        textSoFar() {
            if (this.text !== null) {
                return this.text;
            }
            if (this.joinedChunks < this.chunks.length) {
                this.joined += this.chunks.slice(this.joinedChunks).join('');
                this.joinedChunks = this.chunks.length;
            }
            return this.joined;
        }

        append(text) {
            this.chunks.push(text);
            this.length += text.length;
            this.last = text[text.length - 1];
        }

        addBreak() {
            if (this.length !== 0 && this.last !== '\n') {
                this.append('\n');
            }
        }

        addTextNode(node) {
            const data = node.data;
            if (!BLANK.test(data)) {
                if (data !== '') {
                    this.pieces.push({ start: this.length, length: data.length, node, base: 0, offsets: null });
                    this.append(data);
                }
                return;
            }
            let text = '';
            const offsets = [];
            for (let offset = 0; offset < data.length; offset++) {
                const character = data[offset];
                if (BLANK.test(character)) {
                    const previous = text === '' ? this.last : text[text.length - 1];
                    if ((this.length === 0 && text === '') || BLANK.test(previous)) {
                        continue;
                    }
                    text += ' ';
                } else {
                    text += character;
                }
                offsets.push(offset);
            }
            if (text === '') {
                return;
            }
            const contiguous = offsets[offsets.length - 1] - offsets[0] === offsets.length - 1;
            this.pieces.push({ start: this.length, length: text.length, node, base: offsets[0], offsets: contiguous ? null : offsets });
            this.append(text);
        }

        // plan: how the node and its descendants display, where that is known without asking.
        visit(node, plan) {
            if (node.nodeType === Node.TEXT_NODE) {
                this.addTextNode(node);
                return;
            }
            if (node.nodeType !== Node.ELEMENT_NODE || SKIPPED_ELEMENTS.has(node.nodeName)) {
                return;
            }
            const display = plan ? plan.display : global.getComputedStyle(node).display;
            if (display === 'none') {
                return;
            }
            const block = node.nodeName === 'BR' || !display.startsWith('inline');
            if (block) {
                this.addBreak();
                this.walk.push({ node, leaving: true });
            }
            const drawing = drawingOfBody.get(node);
            if (drawing && drawing.body === node && drawing.filling) {
                this.walk.push({ drawing, next: 0 });
                return;
            }
            const children = plan && plan.children.length === node.childNodes.length ? plan.children : [];
            let index = node.childNodes.length - 1;
            for (let child = node.lastChild; child; child = child.previousSibling) {
                this.walk.push({ node: child, leaving: false, plan: children[index--] });
            }
        }

        // A table that is still filling is walked copy by copy, each copy once its record is
        // drawn: the walk draws the next records itself when it gets there first, or, when it
        // may not (while the page idles), waits for the filling.
        visitCopy(drawing, next) {
            const perRecord = drawing.templates.length;
            if (next >= drawing.drawn * perRecord) {
                if (!this.mayDraw) {
                    this.walk.push({ drawing, next });
                    this.waiting = true;
                    return;
                }
                drawMore(drawing, drawing.drawn + RECORDS_DRAWN_BY_THE_WALK);
            }
            if (next < drawing.drawn * perRecord) {
                this.walk.push({ drawing, next: next + 1 });
                const copy = drawing.copies[next];
                const plans = drawing.touched.has(copy) ? [] : this.displayPlans(drawing, copy);
                for (let index = copy.nodes.length - 1; index >= 0; index--) {
                    this.walk.push({ node: copy.nodes[index], leaving: false, plan: plans[index] });
                }
            }
        }

        // The copies of a template display alike, so how their elements display is read from the
        // first copy only: asking the browser for every element of a long table is what costs most
        // in modelling it.
        displayPlans(drawing, copy) {
            const position = copy.index % drawing.templates.length;
            if (!this.plans.has(drawing)) {
                this.plans.set(drawing, []);
            }
            const plans = this.plans.get(drawing);
            if (!plans[position]) {
                const planOf = (node) => (node.nodeType !== Node.ELEMENT_NODE ? null : {
                    display: SKIPPED_ELEMENTS.has(node.nodeName) ? 'none' : global.getComputedStyle(node).display,
                    children: Array.from(node.childNodes, planOf),
                });
                plans[position] = copy.nodes.map(planOf);
            }
            return plans[position];
        }

        // The text so far as a search with options compares it. Characters outside ASCII at
        // the end wait for the rest of the page, which may hold marks that belong to them.
        folded(options) {
            const key = options & FOLDING_FLAGS;
            if (!this.foldings.has(key)) {
                this.foldings.set(key, new FoldedText(key));
            }
            const text = this.textSoFar();
            let end = text.length;
            while (!this.done && end > 0 && text.charCodeAt(end - 1) >= 0x80) {
                end--;
            }
            return this.foldings.get(key).extend(text, end);
        }

        // The DOM position of a text offset: just before its character, or after the last
        // character before it when the offset is at the end or at a break.
        domPoint(offset) {
            let low = 0;
            let high = this.pieces.length - 1;
            let found = -1;
            while (low <= high) {
                const middle = (low + high) >> 1;
                if (this.pieces[middle].start <= offset) {
                    found = middle;
                    low = middle + 1;
                } else {
                    high = middle - 1;
                }
            }
            if (found < 0) {
                return { node: document.body, offset: 0 };
            }
            const piece = this.pieces[found];
            const nodeOffset = (index) => (piece.offsets ? piece.offsets[index] : piece.base + index);
            const index = offset - piece.start;
            if (index < piece.length) {
                return { node: piece.node, offset: nodeOffset(index) };
            }
            return { node: piece.node, offset: nodeOffset(piece.length - 1) + 1 };
        }
    }

    // The model of the page body is built while the page idles once it has been read, and again
    // after every change of its nodes (a node added or removed, a text or an attribute changed),
    // so that a search finds it ready; a search before then completes it. The observer's records
    // are also taken at every use, so that a change made a moment before, in the same script,
    // counts too.
    // A slice of the work takes at least TEXT_MODEL_SLICE milliseconds, and a slice comes at the
    // latest TEXT_MODEL_WAIT milliseconds after the last: a browser busy with a large page may
    // report no idle time for long, and the model must still be ready when a person has typed
    // a word.
    let textModel = null;
    let textModelScheduled = false;
    const TEXT_MODEL_SLICE = 8;
    const TEXT_MODEL_WAIT = 100;
    const textModelObserver = new MutationObserver((mutations) => forgetTextModelOn(mutations));
    // The rows a filling table draws are walked by the model as they come.
    ownDrawingObservers.push({
        flush: () => forgetTextModelOn(textModelObserver.takeRecords()),
        discard: () => textModelObserver.takeRecords(),
    });
    const whenIdle = global.requestIdleCallback
        ? (work) => global.requestIdleCallback(work, { timeout: TEXT_MODEL_WAIT })
        : (work) => global.setTimeout(() => work({ timeRemaining: () => 0 }), TEXT_MODEL_WAIT);

    function changesPage(mutation) {
        return mutation.type !== 'attributes' || mutation.target.getAttribute(mutation.attributeName) !== mutation.oldValue;
    }

    function forgetTextModelOn(mutations) {
        if (mutations.some(changesPage)) {
            textModel = null;
            prepareTextModel();
        }
    }

    function prepareTextModel() {
        if (textModelScheduled || document.readyState === 'loading' || !document.body) {
            return;
        }
        textModelScheduled = true;
        whenIdle(function buildWhileIdle(deadline) {
            forgetTextModelOn(textModelObserver.takeRecords());
            textModelScheduled = false;
            if (!textModel || textModel.root !== document.body) {
                textModel = new TextModel(document.body);
            }
            const sliceEnd = performance.now() + TEXT_MODEL_SLICE;
            const goOn = () => deadline.timeRemaining() > 1 || performance.now() < sliceEnd;
            if (textModel.advance(goOn, false).text === null) {
                textModelScheduled = true;
                whenIdle(buildWhileIdle);
            }
        });
    }

    function textModelOf(root) {
        forgetTextModelOn(textModelObserver.takeRecords());
        if (!textModel || textModel.root !== root) {
            textModel = new TextModel(root);
        }
        return textModel;
    }

    function normalizeNeedle(needle) {
        return String(needle).replace(/\s+/g, ' ');
    }

    function isWordCharacter(character) {
        return character !== undefined && /[\p{L}\p{N}_]/u.test(character);
    }

    // A forward search models the page only as far as it must to find the next match: first
    // this many characters past its start, then twice as far as before each time.
    const SEARCH_REACH = 65536;

    // A range's end is null while it is the end of the page's text, which is only known once
    // the whole page is modelled.
    class TextRange {
        constructor(root, start, end) {
            this.root = root;
            this.start = start;
            this.end = end;
        }

        model() {
            return textModelOf(this.root);
        }

        endOffset() {
            if (this.end === null) {
                this.end = this.model().complete().text.length;
            }
            return this.end;
        }

        findText(searchText, count, flags) {
            const options = Number(flags) || 0;
            const needle = normalizeNeedle(searchText);
            const wanted = new FoldedText(options & FOLDING_FLAGS).extend(needle, needle.length).text;
            if (wanted === '') {
                return false;
            }
            const model = this.model();
            const scope = this.searchScope(count === undefined ? DEFAULT_SEARCH_COUNT : Number(count));
            const backwards = scope.backwards || (options & MATCH_BACKWARDS) !== 0;
            model.reach(backwards ? scope.to : scope.from + 1);
            let from = model.folded(options).foldedOffset(scope.from);
            for (;;) {
                const text = model.textSoFar();
                const folded = model.folded(options);
                const haystack = folded.text;
                const complete = model.done && folded.consumed === text.length;
                // Short of the end of the page, a match leaves one character after it for the
                // whole-word check.
                const to = Math.min(folded.foldedOffset(Math.min(scope.to, text.length)), complete ? haystack.length : haystack.length - 1);
                const at = this.matchIn(folded, text, wanted, from, to - wanted.length, backwards, options);
                if (at >= 0) {
                    this.start = folded.originalStart(at);
                    this.end = folded.originalEnd(at + wanted.length);
                    return true;
                }
                if (backwards || complete || scope.to <= folded.originalStart(to)) {
                    return false;
                }
                from = Math.max(from, to - wanted.length + 1);
                model.reach(Math.max(2 * text.length, text.length + SEARCH_REACH));
            }
        }

        // Where wanted first stands in the folded text between from and last (the last place it
        // may start at), or -1.
        matchIn(folded, text, wanted, from, last, backwards, options) {
            if (last < from) {
                return -1;
            }
            const haystack = folded.text;
            const fits = (at) => (options & MATCH_WHOLE_WORD) === 0
                || (!isWordCharacter(text[folded.originalStart(at) - 1])
                    && !isWordCharacter(text[folded.originalEnd(at + wanted.length)]));
            let at = backwards ? haystack.lastIndexOf(wanted, last) : haystack.indexOf(wanted, from);
            while (at >= from && at <= last) {
                if (fits(at)) {
                    return at;
                }
                if (backwards && at === 0) {
                    break;
                }
                at = backwards ? haystack.lastIndexOf(wanted, at - 1) : haystack.indexOf(wanted, at + 1);
            }
            return -1;
        }

        // Which stretch of text a search covers: count characters on from the start (back from
        // the end when negative); 0 means the range itself, or the rest of the page for a
        // collapsed range. An end not known yet is Infinity.
        searchScope(count) {
            const end = this.end === null ? Infinity : this.end;
            if (count > 0) {
                return { from: this.start, to: this.start + count, backwards: false };
            }
            if (count < 0) {
                const to = this.endOffset();
                return { from: Math.max(0, to + count), to, backwards: true };
            }
            if (this.start === end) {
                return { from: this.start, to: Infinity, backwards: false };
            }
            return { from: this.start, to: end, backwards: false };
        }

        collapse(toStart) {
            if (toStart === undefined || toStart) {
                this.end = this.start;
            } else {
                this.start = this.endOffset();
            }
        }

        select() {
            const selection = global.getSelection();
            selection.removeAllRanges();
            const end = this.endOffset();
            const range = domRangeFor(this.model().reach(end), this.start, end);
            selection.addRange(range);
            showRange(range);
        }

        getBookmark() {
            return BOOKMARK_PREFIX + this.start + ':' + this.endOffset();
        }

        moveToBookmark(bookmark) {
            const match = new RegExp('^' + BOOKMARK_PREFIX + '(\\d+):(\\d+)$').exec(String(bookmark));
            if (!match || Number(match[1]) > Number(match[2])) {
                return false;
            }
            const model = this.model().reach(Number(match[2]));
            if (Number(match[2]) > model.textSoFar().length) {
                return false;
            }
            this.start = Number(match[1]);
            this.end = Number(match[2]);
            return true;
        }
    }

    // The old engine scrolled what it selected into view: a range wholly out of sight comes to
    // the middle of the window, one partly in sight just into it.
    function showRange(range) {
        const node = range.startContainer;
        const element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
        const box = range.getBoundingClientRect();
        const height = global.innerHeight;
        const width = global.innerWidth;
        if (!element || (box.top >= 0 && box.bottom <= height && box.left >= 0 && box.right <= width)) {
            return;
        }
        const outOfSight = box.bottom <= 0 || box.top >= height || box.right <= 0 || box.left >= width;
        element.scrollIntoView({ block: outOfSight ? 'center' : 'nearest', inline: 'nearest' });
    }

    function domRangeFor(model, start, end) {
        const range = document.createRange();
        const from = model.domPoint(start);
        range.setStart(from.node, from.offset);
        if (end === start) {
            range.collapse(true);
        } else {
            const to = model.domPoint(end - 1);
            range.setEnd(to.node, to.offset + 1);
        }
        return range;
    }

    Object.defineProperty(HTMLBodyElement.prototype, 'createTextRange', {
        configurable: true,
        writable: true,
        value: function createTextRange() {
            return new TextRange(this, 0, null);
        },
    });

    Object.defineProperty(Document.prototype, 'selection', {
        configurable: true,
        get() {
            return {
                empty() {
                    global.getSelection().removeAllRanges();
                },
            };
        },
    });
