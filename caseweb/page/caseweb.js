// The page of CASEWEB: the login's message, and the terminal bridged to the user's program.
"use strict";

(function () {
  if (document.body.classList.contains("login")) {
    const message = document.getElementById("message");
    if (location.search === "?failed") message.textContent = "Wrong name or password.";
    if (location.search === "?locked") {
      message.textContent = "Too many failed logins: this name is locked for 15 minutes.";
    }
    return;
  }

  // xterm's sequences for the keys the browser keeps to itself.
  const KEYS = {
    esc: "\x1b", f1: "\x1bOP", insert: "\x1b[2~", pageup: "\x1b[5~", pagedown: "\x1b[6~",
    ctrlpageup: "\x1b[5;5~", ctrlpagedown: "\x1b[6;5~", ctrlf7: "\x1b[18;5~", altf7: "\x1b[18;3~",
  };
  const COLUMNS = 80, ROWS = 25;
  // The sixteen colours of a PC's text screen, which the forms are drawn in.
  const theme = {
    background: "#000000", foreground: "#aaaaaa", cursor: "#aaaaaa",
    black: "#000000", red: "#aa0000", green: "#00aa00", yellow: "#aa5500", blue: "#0000aa",
    magenta: "#aa00aa", cyan: "#00aaaa", white: "#aaaaaa", brightBlack: "#555555",
    brightRed: "#ff5555", brightGreen: "#55ff55", brightYellow: "#ffff55", brightBlue: "#5555ff",
    brightMagenta: "#ff55ff", brightCyan: "#55ffff", brightWhite: "#ffffff",
  };
  const term = new Terminal({
    cols: COLUMNS, rows: ROWS, scrollback: 0, fontSize: 16,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Consolas, monospace',
    theme, cursorBlink: false, macOptionIsMeta: true, drawBoldTextInBrightColors: false,
  });
  const fit = new FitAddon.FitAddon();
  term.loadAddon(fit);
  const screen = document.getElementById("screen");
  term.open(screen);
  window.casewebTerminal = term;  // the end-to-end tests read the screen through it

  // Always 80x25 cells: the font grows or shrinks to fill the window instead.
  function scale() {
    for (let i = 0; i < 4; i++) {
      const proposed = fit.proposeDimensions();
      if (!proposed || !proposed.cols || !proposed.rows) break;
      const ratio = Math.min(proposed.cols / COLUMNS, proposed.rows / ROWS);
      const size = Math.max(6, Math.floor(term.options.fontSize * ratio * 10) / 10);
      if (Math.abs(size - term.options.fontSize) < 0.2) break;
      term.options.fontSize = size;
    }
    if (term.cols !== COLUMNS || term.rows !== ROWS) term.resize(COLUMNS, ROWS);
  }
  window.addEventListener("resize", scale);
  scale();

  const notice = document.getElementById("notice");
  const noticeText = document.getElementById("notice-text");
  const noticeButton = document.getElementById("notice-button");
  function tell(text, button, action) {
    noticeText.textContent = text;
    noticeButton.textContent = button;
    noticeButton.onclick = () => { notice.hidden = true; action(); };
    notice.hidden = false;
  }

  let ws = null;
  let title = "";
  let retries = 0;
  function connect() {
    const scheme = location.protocol === "https:" ? "wss://" : "ws://";
    const socket = new WebSocket(scheme + location.host + "/session");
    socket.binaryType = "arraybuffer";
    let opened = false;
    socket.onopen = () => { opened = true; retries = 0; notice.hidden = true; term.focus(); };
    socket.onmessage = (event) => {
      term.write(typeof event.data === "string" ? event.data : new Uint8Array(event.data));
    };
    socket.onclose = (event) => {
      if (ws === socket) ws = null;
      if (event.code === 4001) {
        tell("This package was taken over by another window.", "Take it back", connect);
      } else if (event.code === 4002) {
        title = "";
        tell("The package has ended.", "Start it again", connect);
      } else if (event.code === 4003 || (!opened && retries > 0)) {
        location.reload();  // the login has ended: the login page comes
      } else if (event.code === 4004) {
        tell("The package could not be started: ask the office's IT person.", "Try again", connect);
      } else if (!opened) {
        location.reload();
      } else {
        retries++;
        tell("The connection was lost. The package keeps running for a while.", "Connect again",
             connect);
        setTimeout(() => { if (!ws && retries < 5 && !notice.hidden) { notice.hidden = true; connect(); } },
                   2000);
      }
    };
    ws = socket;
  }
  function send(data) {
    if (ws && ws.readyState === WebSocket.OPEN) ws.send(data);
  }
  term.onData(send);
  term.onBinary((data) => {
    const bytes = new Uint8Array(data.length);
    for (let i = 0; i < data.length; i++) bytes[i] = data.charCodeAt(i) & 255;
    send(bytes);
  });
  term.onTitleChange((t) => { title = t; document.title = t || "CASEWEB"; });

  for (const button of document.querySelectorAll("#keybar [data-keys]")) {
    // The terminal keeps the focus, so typing goes on after a click.
    button.addEventListener("mousedown", (e) => e.preventDefault());
    button.addEventListener("click", () => { send(KEYS[button.dataset.keys]); term.focus(); });
  }

  // The function keys are the forms', never the browser's help or search.
  window.addEventListener("keydown", (e) => {
    if (/^F([1-9]|1[0-2])$/.test(e.key)) {
      e.preventDefault();
      if (document.activeElement !== term.textarea) term.focus();
    }
  }, true);
  window.addEventListener("help", (e) => e.preventDefault());

  // Full screen takes the browser's own keys too (Ctrl+W, Ctrl+Page Up ...) where it can.
  document.getElementById("fullscreen").addEventListener("click", async () => {
    try {
      await document.documentElement.requestFullscreen();
      if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock();
    } catch (e) { /* the browser said no: the key bar still has the keys */ }
    term.focus();
  });
  document.addEventListener("fullscreenchange", () => {
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) {
      navigator.keyboard.unlock();
    }
    setTimeout(scale, 50);
  });

  // A form is open while its title names it rather than the launcher.
  window.addEventListener("beforeunload", (e) => {
    if (ws && title && !title.startsWith("CASEDESK")) {
      e.preventDefault();
      e.returnValue = "";
    }
  });

  connect();
})();
