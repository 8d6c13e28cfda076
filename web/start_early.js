// Appended to dokasuka.js by the build (--extern-post-js). In a page, the game is set up as soon
// as this script runs, while the page's modules are still on their way, from the WebAssembly that
// the page began to compile in its head (`window.dokasukaWasm`), or fetched here where that
// failed; bridge.js takes the module from `window.dokasukaLoading` and fills in `page`, the page's
// side, which the game first calls when it is played.
if (typeof window === 'object' && typeof document === 'object') {
  performance.mark('dokasuka:game-script-run');
  const settings = { page: {} };
  const compiled = window.dokasukaWasm;
  if (compiled) {
    settings.instantiateWasm = (imports, receive) => {
      compiled
        .then((module) => WebAssembly.instantiate(module, imports))
        .catch(() =>
          fetch('dokasuka.wasm', { credentials: 'same-origin' })
            .then((response) => response.arrayBuffer())
            .then((bytes) => WebAssembly.instantiate(bytes, imports))
            .then((result) => result.instance))
        .then((instance) => receive(instance))
        .catch((e) => {
          window.dokasukaWasmFailed = e;
          console.error('the game could not be loaded:', e);
        });
      return {};
    };
  }
  window.dokasukaLoading = createDokasuka(settings);
  window.dokasukaLoading.then(() => performance.mark('dokasuka:game-ready'), () => {});
}
