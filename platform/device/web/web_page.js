// The page's side of the web backend (web_backend.cpp), linked into the program as a JavaScript
// library. Events wait in Module.quilloEvents as arrays [kind, a, b, c, d]; the program takes
// them one by one and sleeps on a promise while there are none.
mergeInto(LibraryManager.library, {
  quilloPageStart: function (width, height) {
    const canvas = document.getElementById("screen");
    Module.quilloEvents = [];
    Module.quilloWake = null;
    Module.quilloDevice = {width: width, height: height};
    const push = (event) => {
      Module.quilloEvents.push(event);
      if (Module.quilloWake) {
        const wake = Module.quilloWake;
        Module.quilloWake = null;
        wake();
      }
    };
    Module.quilloPush = push;
    // Where a pointer event lies on the device screen, in device pixels.
    const devicePoint = (event) => {
      const box = canvas.getBoundingClientRect();
      const d = Module.quilloDevice;
      return [Math.floor((event.clientX - box.left) * d.width / box.width),
              Math.floor((event.clientY - box.top) * d.height / box.height)];
    };
    let penDown = false;
    canvas.addEventListener("pointerdown", (event) => {
      if (event.button !== 0) return;
      event.preventDefault();
      canvas.focus();
      canvas.setPointerCapture(event.pointerId);
      penDown = true;
      push([0].concat(devicePoint(event)));
    });
    canvas.addEventListener("pointermove", (event) => {
      if (penDown) push([1].concat(devicePoint(event)));
    });
    const penUp = (event) => {
      if (!penDown) return;
      penDown = false;
      push([2].concat(devicePoint(event)));
    };
    canvas.addEventListener("pointerup", penUp);
    canvas.addEventListener("pointercancel", penUp);
    canvas.addEventListener("wheel", (event) => {
      event.preventDefault();
      const notches = event.deltaY < 0 ? 1 : -1;
      push([5].concat(devicePoint(event), [notches * 120]));
    }, {passive: false});
    // Keys with a virtual-key code, as the device's keyboard gives them, with the characters
    // they type, as the platform's key translation makes WM_CHAR from WM_KEYDOWN.
    const virtualKeys = {
      Backspace: [0x08, 8], Tab: [0x09, 0], Enter: [0x0D, 13], Escape: [0x1B, 27],
      PageUp: [0x21, 0], PageDown: [0x22, 0], End: [0x23, 0], Home: [0x24, 0],
      ArrowLeft: [0x25, 0], ArrowUp: [0x26, 0], ArrowRight: [0x27, 0], ArrowDown: [0x28, 0],
      Delete: [0x2E, 0], F1: [0x70, 0], F2: [0x71, 0], F3: [0x72, 0], F4: [0x73, 0],
      F5: [0x74, 0], F6: [0x75, 0], F7: [0x76, 0], F8: [0x77, 0], F9: [0x78, 0],
      F10: [0x79, 0], F11: [0x7A, 0], F12: [0x7B, 0],
    };
    window.addEventListener("keydown", (event) => {
      const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
      const known = virtualKeys[event.key];
      if (known) {
        event.preventDefault();
        push([4, known[0], modifiers]);
        if (known[1]) push([3, known[1]]);
        return;
      }
      if ([...event.key].length !== 1) return;
      const code = event.key.toUpperCase().codePointAt(0);
      // Letters and digits have virtual-key codes of their own, as on the keyboard.
      if ((code >= 0x30 && code <= 0x39) || (code >= 0x41 && code <= 0x5A))
        push([4, code, modifiers]);
      if (event.ctrlKey || event.altKey || event.metaKey) {
        // Ctrl with a letter types its control character, as on the desktop.
        if (event.ctrlKey && !event.altKey && code >= 0x41 && code <= 0x5A) {
          event.preventDefault();
          push([3, code - 0x40]);
        }
        return;
      }
      event.preventDefault();
      push([3, event.key.codePointAt(0)]);
    });
    window.addEventListener("resize", () => push([6]));
    // A hidden page may be closed without another word: the program saves now, while the page
    // is still there, when it is waiting for an event; otherwise as soon as it takes this one.
    const hidden = () => {
      if (Module.quilloWake !== null) Module._quilloPageHidden();
      else push([7]);
    };
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "hidden") hidden();
    });
    window.addEventListener("pagehide", hidden);
    // Places the accessible layer's elements over what they stand for on the canvas.
    Module.quilloPlaceAccessible = function () {
      const canvas = document.getElementById("screen");
      const layer = document.getElementById("accessible");
      if (!canvas || !layer || !Module.quilloDevice) return;
      const box = canvas.getBoundingClientRect();
      const scale = box.width / Module.quilloDevice.width;
      layer.style.left = box.left + window.scrollX + "px";
      layer.style.top = box.top + window.scrollY + "px";
      layer.style.width = box.width + "px";
      layer.style.height = box.height + "px";
      const place = (element, originX, originY) => {
        for (const child of element.children) {
          const r = child.quilloRect;
          if (!r) continue;
          child.style.left = (r[0] - originX) * scale + "px";
          child.style.top = (r[1] - originY) * scale + "px";
          child.style.width = (r[2] - r[0]) * scale + "px";
          child.style.height = (r[3] - r[1]) * scale + "px";
          place(child, r[0], r[1]);
        }
      };
      place(layer, 0, 0);
    };
  },

  // The output scale in tenths that fits the device screen into the page's viewport at its
  // pixel ratio: the largest tenth that fits, as a resized desktop window draws it, at least 1.
  quilloFittingScaleTenths: function (width, height) {
    const ratio = window.devicePixelRatio || 1;
    const fit = Math.min(window.innerWidth * ratio / width, window.innerHeight * ratio / height);
    return Math.max(10, Math.floor(fit * 10 + 1e-9));
  },

  // Sizes the canvas to the device screen at the output scale, shown at the pixel ratio.
  quilloSizeCanvas: function (pixelWidth, pixelHeight) {
    const canvas = document.getElementById("screen");
    // When the first frame was shown, for bench/web_page.mjs.
    if (!Module.quilloFirstFrameAt) Module.quilloFirstFrameAt = performance.now();
    const ratio = window.devicePixelRatio || 1;
    canvas.width = pixelWidth;
    canvas.height = pixelHeight;
    canvas.style.width = (pixelWidth / ratio) + "px";
    canvas.style.height = (pixelHeight / ratio) + "px";
    Module.quilloContext = canvas.getContext("2d");
  },

  // Shows `width` x `height` RGBA pixels at `address` at (x, y) of the canvas.
  quilloPutPixels: function (x, y, width, height, address) {
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, address, width * height * 4);
    Module.quilloContext.putImageData(new ImageData(bytes, width, height), x, y);
  },

  quilloSetTitle: function (title) {
    document.title = UTF8ToString(title);
  },

  // The next queued event into `event` (five numbers); 0 when there is none.
  quilloTakeEvent: function (event) {
    const next = Module.quilloEvents.shift();
    if (!next) return 0;
    for (let i = 0; i < 5; i++) HEAP32[(event >> 2) + i] = next[i] || 0;
    return 1;
  },

  // Sleeps until the page has an event.
  quilloWaitForEvent: function () {
    return Asyncify.handleAsync(async () => {
      if (Module.quilloEvents.length > 0) return;
      await new Promise((resolve) => { Module.quilloWake = resolve; });
    });
  },

  // Opens `page` (a file name beside the page, with its anchor) in a new tab; 0 when the
  // browser refused it (a pop-up blocker). Asked with "noopener" the browser answers null
  // either way, so the tab is let go of its opener once it is open.
  quilloOpenPage: function (page) {
    const opened = window.open(new URL(UTF8ToString(page), location.href).href, "_blank");
    if (!opened) return 0;
    opened.opener = null;
    return 1;
  },

  // The accessible layer over the canvas: one element per node of the device's accessible tree
  // (`json`, in tree order with each node's parent), kept by the node's id so that a screen
  // reader's place survives an update. The elements are invisible and let the pen's taps through
  // to the canvas; a screen reader's press on one is the node's press. Texts are polite live
  // regions: a changed value is read out with its row's name.
  quilloShowAccessible: function (json) {
    const canvas = document.getElementById("screen");
    let layer = document.getElementById("accessible");
    if (!layer) {
      layer = document.createElement("div");
      layer.id = "accessible";
      layer.setAttribute("aria-label", "Quillo");
      layer.style.cssText = "position:absolute;opacity:0;pointer-events:none;overflow:hidden";
      canvas.parentNode.insertBefore(layer, canvas.nextSibling);
      Module.quilloAccessible = new Map();
      window.addEventListener("resize", () => Module.quilloPlaceAccessible());
    }
    const nodes = JSON.parse(UTF8ToString(json));
    const elements = Module.quilloAccessible;
    const tags = {button: "button", menuitem: "div", text: "div", label: "div"};
    const roles = {frame: "group", menubar: "menubar", menu: "menu", menuitem: "menuitem",
                   alert: "alertdialog", dialog: "dialog", text: "status"};
    const seen = new Set();
    nodes.forEach((node, index) => {
      if (node.role === "application") return;
      const key = node.role + ":" + node.id;
      seen.add(key);
      let element = elements.get(key);
      if (!element) {
        element = document.createElement(tags[node.role] || "div");
        if (roles[node.role]) element.setAttribute("role", roles[node.role]);
        if (node.role === "text") element.setAttribute("aria-live", "polite");
        element.style.position = "absolute";
        element.addEventListener("click", (event) => {
          event.stopPropagation();
          if (element.quilloPressable) Module.quilloPush([8, element.quilloIndex]);
        });
        elements.set(key, element);
      }
      element.quilloIndex = index;
      element.quilloPressable = !!node.pressable;
      element.quilloRect = node.rect;
      const parent = node.parent >= 0 && nodes[node.parent].role !== "application"
                         ? elements.get(nodes[node.parent].role + ":" + nodes[node.parent].id)
                         : layer;
      if (element.parentNode !== parent) parent.appendChild(element);
      const spoken = node.role === "text" && node.name ? node.name + ", " + node.text
                                                        : node.text || node.name;
      if (element.textContent !== spoken) element.textContent = spoken;
      if (node.name && node.role !== "text") element.setAttribute("aria-label", node.name);
      if (node.role === "menuitem") {
        element.setAttribute("role", node.checked ? "menuitemcheckbox" : "menuitem");
        if (node.checked) element.setAttribute("aria-checked", "true");
        else element.removeAttribute("aria-checked");
      }
      if (node.focused) element.setAttribute("aria-current", "true");
      else element.removeAttribute("aria-current");
    });
    // (No destructuring in for-of here: emscripten's minifier of this version breaks it.)
    elements.forEach((element, key) => {
      if (!seen.has(key)) {
        element.remove();
        elements.delete(key);
      }
    });
    Module.quilloPlaceAccessible();
  },

  // The file picker: an <input type=file> of the page, clicked while the user's gesture (the
  // key or tap that chose the command) still counts. A chosen file is kept in Module.quilloPicked
  // ({name, size, bytes}; no bytes when it is larger than `maxBytes`) and said by a `picked`
  // event; a cancelled picker says nothing. 0 when the page cannot open one.
  quilloPickFile: function (accept, maxBytes) {
    let input = document.getElementById("quillo-pick");
    if (!input) {
      input = document.createElement("input");
      input.type = "file";
      input.id = "quillo-pick";
      input.style.display = "none";
      document.body.appendChild(input);
      input.addEventListener("change", async () => {
        const file = input.files && input.files[0];
        input.value = "";
        if (!file) return;
        const limit = Module.quilloPickLimit;
        const picked = {name: file.name, size: file.size, bytes: null};
        if (file.size <= limit) {
          try {
            picked.bytes = new Uint8Array(await file.arrayBuffer());
          } catch (failure) {
            return;  // the file went away or cannot be read: as if nothing was chosen
          }
        }
        Module.quilloPicked = picked;
        Module.quilloPush([9]);
      });
    }
    input.accept = UTF8ToString(accept);
    Module.quilloPickLimit = maxBytes >>> 0;
    input.click();
    return 1;
  },

  // The chosen file after a `picked` event: its name (a malloc'ed UTF-8 text), its size, and its
  // bytes (malloc'ed; 0 when it came without them), each 0 when there is none.
  quilloPickedFileName__deps: ["malloc"],
  quilloPickedFileName: function () {
    const picked = Module.quilloPicked;
    if (!picked) return 0;
    const size = lengthBytesUTF8(picked.name) + 1;
    const buffer = _malloc(size);
    stringToUTF8(picked.name, buffer, size);
    return buffer;
  },

  quilloPickedFileSize: function () {
    return Module.quilloPicked ? Module.quilloPicked.size : 0;
  },

  // Hands the bytes over once and forgets the file.
  quilloTakePickedFileBytes__deps: ["malloc"],
  quilloTakePickedFileBytes: function () {
    const picked = Module.quilloPicked;
    Module.quilloPicked = null;
    if (!picked || !picked.bytes) return 0;
    const buffer = _malloc(Math.max(1, picked.bytes.length));
    HEAPU8.set(picked.bytes, buffer);
    return buffer;
  },

  // The system clipboard: written without waiting (the browser may refuse it, and the device
  // keeps its own copy), read with the browser's permission, which may be asked for; 0 when
  // the browser gives no text within two seconds. The text is a malloc'ed UTF-8 string.
  quilloWriteClipboard: function (text) {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(() => {});
    return 1;
  },

  quilloReadClipboard__deps: ["malloc"],
  quilloReadClipboard: function () {
    return Asyncify.handleAsync(async () => {
      if (!navigator.clipboard || !navigator.clipboard.readText) return 0;
      const timeout = new Promise((resolve) => setTimeout(() => resolve(null), 2000));
      const text = await Promise.race([navigator.clipboard.readText().catch(() => null), timeout]);
      if (text === null) return 0;
      const size = lengthBytesUTF8(text) + 1;
      const buffer = _malloc(size);
      stringToUTF8(text, buffer, size);
      return buffer;
    });
  },
});
