// Starts the page's code, which the rest of this file defines: the
// WebAssembly where the browser runs it; where it will not (an older
// engine that reads the page's policy as forbidding it, WebAssembly turned
// off, the page opened from a file), the same C++ compiled to JavaScript,
// which no other browser fetches. If neither starts, the window says so
// where the question stands.
function startPage() {
    var question = document.getElementById("LabelKami");
    // What to do if the code in hand does not start.
    var otherwise = asJavaScript;

    function failed() {
        document.getElementById("unstarted").hidden = false;
    }

    // The code's first question is drawn by the time its promise is kept:
    // a page with none did not start. Its promise is never broken: a
    // failure on the way (a file that is no code, say) is a promise of
    // its own that fails with nothing to catch it.
    function start(code, settings) {
        if (typeof code !== "function")
            return failed();
        code(settings).then(function () {
            if (!question.firstChild)
                failed();
        }, failed);
    }
    addEventListener("unhandledrejection", function () {
        if (!question.firstChild)
            otherwise();
    });

    function asJavaScript() {
        otherwise = failed;
        var script = document.createElement("script");
        script.src = "kotonami-js.js";
        script.onload = function () {
            start(window.startKotonamiJS, {});
            // The worker keeps the code this browser runs for offline use,
            // once it is there.
            if (navigator.serviceWorker)
                navigator.serviceWorker.ready.then(function (registration) {
                    registration.active.postMessage("kotonami-js.js");
                });
        };
        script.onerror = failed;
        document.head.appendChild(script);
    }

    // An engine that refuses WebAssembly under the page's policy refuses
    // even the smallest module, as it compiles it (Chromium) or makes an
    // instance of it (WebKit).
    function runs() {
        try {
            new WebAssembly.Instance(new WebAssembly.Module(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0])));
            return true;
        } catch (error) {
            return false;
        }
    }

    if (typeof WebAssembly !== "object" || !runs()) {
        asJavaScript();
        return;
    }
    fetch("kotonami.wasm").then(function (response) {
        if (!response.ok)
            throw new Error("kotonami.wasm: " + response.status);
        return response.arrayBuffer();
    }).then(function (wasm) {
        start(startKotonami, { wasm: wasm });
    }, asJavaScript);
}

startPage();
