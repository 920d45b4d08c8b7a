// How the module's WebAssembly reaches the page (a --pre-js of the module). Served over
// HTTP(S), dazido.wasm is fetched and compiled as it streams in, away from the main
// thread. Opened from disk, where a page can fetch nothing, dazido.wasm.js brings the same
// bytes as base64 in a script of its own. Either way the module's script itself runs as
// before, and keys that come before the program starts wait in the page's side.
Module.instantiateWasm = function (imports, receive) {
  var served = location.protocol === 'http:' || location.protocol === 'https:';
  (served ? streamed(imports) : fromScript(imports)).then(function (result) {
    receive(result.instance, result.module);
  }, function (reason) {
    err('the module could not be loaded: ' + reason);
    abort(reason);
  });
  return {};

  function streamed(imports) {
    var response = fetch(locateFile('dazido.wasm'), { credentials: 'same-origin' }).then(function (r) {
      if (!r.ok) throw new Error('dazido.wasm: ' + r.status);
      // Compiling as it streams wants the WebAssembly type, which not every static server
      // gives a .wasm file.
      if (r.headers.get('Content-Type') === 'application/wasm') return r;
      return new Response(r.body, { headers: { 'Content-Type': 'application/wasm' } });
    });
    if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(response, imports);
    return response.then(function (r) { return r.arrayBuffer(); }).then(function (bytes) {
      return WebAssembly.instantiate(bytes, imports);
    });
  }

  function fromScript(imports) {
    return new Promise(function (resolve, reject) {
      var script = document.createElement('script');
      script.src = locateFile('dazido.wasm.js');
      script.onload = function () {
        var base64 = window.dazidoWasm;
        delete window.dazidoWasm;
        if (typeof base64 === 'string') resolve(base64);
        else reject(new Error('dazido.wasm.js holds no module'));
      };
      script.onerror = function () { reject(new Error('dazido.wasm.js is missing')); };
      document.head.appendChild(script);
    }).then(function (base64) {
      var text = atob(base64);
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
      return WebAssembly.instantiate(bytes, imports);
    });
  }
};
