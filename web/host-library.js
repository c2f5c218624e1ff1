// The page side of platform/hosts/browser/page.h, linked into lumatrel.js. Each call goes to the
// page object handed to createLumatrel ({page: ...}); the wait gives the browser its thread
// through Asyncify and wakes the program when the page calls back.
mergeInto(LibraryManager.library, {
  lumatrel_page_now: function() {
    return performance.now();
  },
  lumatrel_page_wait: function(ms, wakeOnNews) {
    return Asyncify.handleSleep(function(wakeUp) {
      Module['page'].wait(ms, !!wakeOnNews, wakeUp);
    });
  },
  lumatrel_page_refresh_hz: function() {
    return Module['page'].refreshHz();
  },
  lumatrel_page_text: function(bytes, count) {
    Module['page'].text(HEAPU8.slice(bytes, bytes + count));
  },
  lumatrel_page_show_graphics: function(on) {
    return Module['page'].showGraphics(!!on) ? 1 : 0;
  },
  lumatrel_page_present: function(rgba, firstRow, rows) {
    Module['page'].present(HEAPU8, rgba, firstRow, rows);
  },
  lumatrel_page_mic_start: function() {
    Module['page'].micStart();
  },
  lumatrel_page_mic_readable: function() {
    return Module['page'].micReadable() ? 1 : 0;
  },
  lumatrel_page_sound_start: function(rate) {
    return Module['page'].soundStart(rate) ? 1 : 0;
  },
  lumatrel_page_sound: function(slots, count, release) {
    Module['page'].sound(HEAPU16.slice(slots >> 1, (slots >> 1) + count), !!release);
  },
  lumatrel_page_sound_stop: function() {
    Module['page'].soundStop();
  },
  lumatrel_page_title: function(title) {
    Module['page'].title(UTF8ToString(title));
  },
  lumatrel_page_strip: function(text, bar) {
    Module['page'].strip(UTF8ToString(text), bar);
  },
  lumatrel_page_save_picture: function(pixels, name) {
    Module['page'].savePicture(HEAPU8.slice(pixels, pixels + 640 * 480), UTF8ToString(name));
  },
  lumatrel_page_notice: function(text) {
    Module['page'].notice(UTF8ToString(text));
  },
  lumatrel_page_held: function(pass) {
    Module['page'].held(pass);
  },
  lumatrel_page_ended: function(code, ending) {
    Module['page'].ended(code, UTF8ToString(ending));
  },
});
