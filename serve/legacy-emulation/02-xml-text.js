    // ---------------------------------------------------------------------------------------
    // 1. XML text
    //
    // Reading a document as MSXML does, from the server or from a data block that the page carries,
    // and the questions about native nodes that the later sections ask.
    //
    // A page saved for today's browsers needs no server: it carries db.xml and the sort
    // stylesheets as inert data blocks: SCRIPT elements of type "text/xml" with an attribute
    // data-tabloom-document="NAME".
    // In a block, a "<" followed by a backslash stands for "<" alone; the backslash keeps the
    // text from ending the block or escaping its end tag. A document is looked up by the name
    // exactly as the page gives it to load() or in an island's src; a page that carries no
    // block of that name loads it from the server as before.
    // ---------------------------------------------------------------------------------------

    function embeddedDocumentText(name) {
        for (const block of document.querySelectorAll('script[type="text/xml"][data-tabloom-document]')) {
            if (block.getAttribute('data-tabloom-document') === name) {
                return block.text.replace(/<\\/g, '<');
            }
        }
        return null;
    }

    // The text of a node and its descendants: text and CDATA joined with nothing between them,
    // which for an element is what the browser's own textContent gives.
    function textOf(native) {
        switch (native.nodeType) {
        case Node.TEXT_NODE:
        case Node.CDATA_SECTION_NODE:
            return native.data;
        case Node.ELEMENT_NODE:
            return native.textContent;
        case Node.DOCUMENT_NODE:
            return native.documentElement ? native.documentElement.textContent : '';
        default:
            return '';
        }
    }

    // MSXML drops white-space-only text when it loads a document (preserveWhiteSpace false).
    function dropWhiteSpaceText(nativeDocument) {
        const walker = nativeDocument.createTreeWalker(nativeDocument, NodeFilter.SHOW_TEXT);
        const blanks = [];
        while (walker.nextNode()) {
            if (walker.currentNode.data.trim() === '') {
                blanks.push(walker.currentNode);
            }
        }
        blanks.forEach((blank) => blank.remove());
    }

    function readXmlResponse(request) {
        const succeeded = request.status === 200 || (request.status === 0 && request.responseText !== '');
        return succeeded ? readXmlText(request.responseText) : null;
    }

    const XML_DECLARATION = /^<\?xml[^>]*\?>/;

    // White space between two tags is dropped before the text is parsed, which spares the
    // parser building those nodes and the emulation removing them, when the text holds no
    // comment, CDATA section or processing instruction, whose content it could be part of.
    function readXmlText(text) {
        const declaration = XML_DECLARATION.exec(text);
        const otherMarkup = /<[!?]/g;
        otherMarkup.lastIndex = declaration ? declaration[0].length : 0;
        const compact = otherMarkup.test(text) ? text : text.replace(/>[ \t\r\n]+</g, '><');
        return usableXml(new DOMParser().parseFromString(compact, 'text/xml'));
    }

    // A parsed document as MSXML would load it, or null when it is empty or not well-formed.
    function usableXml(parsed) {
        if (!parsed || !parsed.documentElement || parsed.getElementsByTagName('parsererror').length) {
            return null;
        }
        dropWhiteSpaceText(parsed);
        return parsed;
    }

    function childElements(native, name) {
        const children = [];
        for (let child = native.firstElementChild; child; child = child.nextElementSibling) {
            if (name === '*' || child.nodeName === name) {
                children.push(child);
            }
        }
        return children;
    }

    function ownerDocumentOf(native) {
        return native.nodeType === Node.DOCUMENT_NODE ? native : native.ownerDocument;
    }
