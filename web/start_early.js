// Appended to dokasuka.js by the build (--extern-post-js). In a page, the game's WebAssembly is
// fetched, compiled and set up as soon as this script runs, while the page's modules are still
// on their way; bridge.js takes the module from `window.dokasukaLoading` and fills in `page`, the
// page's side, which the game first calls when it is played.
if (typeof window === 'object' && typeof document === 'object') {
  performance.mark('dokasuka:game-script-run');
  window.dokasukaLoading = createDokasuka({ page: {} });
  window.dokasukaLoading.then(() => performance.mark('dokasuka:game-ready'), () => {});
}
