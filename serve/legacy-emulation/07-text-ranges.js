    // ---------------------------------------------------------------------------------------
    // 7. Text ranges
    //
    // A text range covers a stretch of the page's visible text. That text is modelled as one
    // string: white space runs count as one blank, and a line break stands between blocks,
    // table cells and at BR, so no match crosses them. Form fields, scripts and islands hold no
    // page text. Positions are offsets into that string; a bookmark records them, so it keeps
    // its place only while the page text stays the same. Searches ignore case unless flag 4 is
    // given; flag 2 asks for whole words, flag 1 searches backwards.
    // ---------------------------------------------------------------------------------------

    const SKIPPED_ELEMENTS = new Set(['SCRIPT', 'STYLE', 'XML', 'TEXTAREA', 'SELECT', 'INPUT', 'NOSCRIPT', 'TEMPLATE']);
    const BOOKMARK_PREFIX = 'legacy-text-range:';
    const DEFAULT_SEARCH_COUNT = 1073741823;
    const MATCH_BACKWARDS = 1;
    const MATCH_WHOLE_WORD = 2;
    const MATCH_CASE = 4;
    const BLANK = /\s/;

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
            this.foldedText = '';
        }

        get done() {
            return this.text !== null;
        }

        // Walks on while goOn() says so (asked every few hundred nodes), to the end at most.
        advance(goOn) {
            const walk = this.walk;
            for (let count = 0; walk.length && (count % 256 !== 0 || goOn()); count++) {
                const { node, leaving } = walk.pop();
                if (leaving) {
                    this.addBreak();
                } else {
                    this.visit(node);
                }
            }
            if (!walk.length && this.text === null) {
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

        visit(node) {
            if (node.nodeType === Node.TEXT_NODE) {
                this.addTextNode(node);
                return;
            }
            if (node.nodeType !== Node.ELEMENT_NODE || SKIPPED_ELEMENTS.has(node.nodeName)) {
                return;
            }
            const display = global.getComputedStyle(node).display;
            if (display === 'none') {
                return;
            }
            const block = node.nodeName === 'BR' || !display.startsWith('inline');
            if (block) {
                this.addBreak();
                this.walk.push({ node, leaving: true });
            }
            for (let child = node.lastChild; child; child = child.previousSibling) {
                this.walk.push({ node: child, leaving: false });
            }
        }

        // The text so far with case folded character by character, where that keeps its
        // length, so that offsets stay the same. A character's halves are folded together.
        folded() {
            const text = this.textSoFar();
            let end = text.length;
            if (!this.done && end > 0 && /[\uD800-\uDBFF]/.test(text[end - 1])) {
                end--;
            }
            if (this.foldedText.length < end) {
                this.foldedText += foldCase(text.slice(this.foldedText.length, end));
            }
            return this.foldedText;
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
            if (textModel.advance(goOn).text === null) {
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

    // Characters whose lower case has another length stay as they are.
    function foldCase(text) {
        if (!/[^\0-\x7f]/.test(text)) {
            return text.toLowerCase();
        }
        return text.replace(/[^\0-@[-\x7f]/gu, (character) => {
            const lower = character.toLowerCase();
            return lower.length === character.length ? lower : character;
        });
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
            const needle = normalizeNeedle(searchText);
            if (needle === '') {
                return false;
            }
            const model = this.model();
            const options = Number(flags) || 0;
            const scope = this.searchScope(count === undefined ? DEFAULT_SEARCH_COUNT : Number(count));
            const backwards = scope.backwards || (options & MATCH_BACKWARDS) !== 0;
            if (backwards) {
                model.reach(scope.to);
            }
            const matchCase = (options & MATCH_CASE) !== 0;
            const wanted = matchCase ? needle : foldCase(needle);
            let from = scope.from;
            for (;;) {
                const text = model.textSoFar();
                const haystack = matchCase ? text : model.folded();
                // Short of the end of the page, a match leaves one character after it for the
                // whole-word check.
                const to = Math.min(scope.to, model.done ? text.length : haystack.length - 1);
                const at = this.matchIn(haystack, text, wanted, from, to - wanted.length, backwards, options);
                if (at >= 0) {
                    this.start = at;
                    this.end = at + wanted.length;
                    return true;
                }
                if (backwards || model.done || scope.to <= to) {
                    return false;
                }
                from = Math.max(from, to - wanted.length + 1);
                model.reach(Math.max(2 * text.length, text.length + SEARCH_REACH));
            }
        }

        // Where wanted first stands in haystack between from and last (the last place it may
        // start at), or -1.
        matchIn(haystack, text, wanted, from, last, backwards, options) {
            if (last < from) {
                return -1;
            }
            const fits = (at) => (options & MATCH_WHOLE_WORD) === 0
                || (!isWordCharacter(text[at - 1]) && !isWordCharacter(text[at + wanted.length]));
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
            selection.addRange(domRangeFor(this.model().reach(end), this.start, end));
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
