// Runs in the page before the game's main(): the data folder lives on
// IndexedDB (loaded before main, written back after every durable save), the
// assets are the packed folder /assets, and the page's query string is the
// rest of the command line (?level=1-3&seed=7 is --level 1-3 --seed 7).
// The page's one-off runs (?replay=TAPE, ?demo, ?reward-demo) leave the
// player's data folder alone and keep their files in memory; a replay's
// tape is a file beside the page (?replay=tapes/level.tape), fetched before
// main into /tapes.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var params = typeof location !== 'undefined' ? new URLSearchParams(location.search) : new URLSearchParams();
  var oneOff = params.has('replay') || params.has('demo') || params.has('reward-demo');
  var args = oneOff ? ['--assets', '/assets'] : ['--data-dir', '/data', '--assets', '/assets'];
  var tape = null;
  params.forEach(function (value, key) {
    if (key === 'replay') {
      tape = new URL(value, location.href);
      // Only the page's own site: a tape from elsewhere is not fetched.
      value = tape.origin === location.origin ? '/tapes/' + (tape.pathname.split('/').pop() || 'replay.tape') : '';
      if (!value) {
        console.error('replay: only a tape from this site is played, not ' + tape.href);
        tape = null;
      }
    }
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  Module.arguments = (Module.arguments || []).concat(args);

  // How many writes to IndexedDB have finished, and whether one is under
  // way or waiting (read by the page's tests, and before a reload).
  Module.zbStorage = { persisted: 0, busy: false, again: false, failures: 0 };

  // Writes the data folder back to IndexedDB. A request that comes while a
  // write is under way is served by one more write after it, so the last
  // save always reaches the store.
  Module.zbPersist = function () {
    var storage = Module.zbStorage;
    if (storage.busy) {
      storage.again = true;
      return;
    }
    storage.busy = true;
    FS.syncfs(false, function (error) {
      storage.busy = false;
      if (error) {
        storage.failures++;
        console.error('data folder: writing to IndexedDB failed: ' + error);
      } else {
        storage.persisted++;
      }
      if (storage.again) {
        storage.again = false;
        Module.zbPersist();
      }
    });
  };

  Module.preRun = Module.preRun || [];
  if (tape) {
    Module.preRun.push(function () {
      FS.mkdir('/tapes');
      addRunDependency('zb-tape');
      var name = '/tapes/' + (tape.pathname.split('/').pop() || 'replay.tape');
      fetch(tape.href, { redirect: 'error' })
        .then(function (response) {
          if (!response.ok) throw new Error('HTTP ' + response.status);
          return response.arrayBuffer();
        })
        .then(function (bytes) { FS.writeFile(name, new Uint8Array(bytes)); })
        .catch(function (error) { console.error('replay: the tape ' + tape.href + ' could not be read: ' + error); })
        .finally(function () { removeRunDependency('zb-tape'); });
    });
  }
  Module.preRun.push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('zb-data-folder');
    FS.syncfs(true, function (error) {
      if (error) console.error('data folder: reading IndexedDB failed, starting empty: ' + error);
      removeRunDependency('zb-data-folder');
    });
  });

  if (typeof window !== 'undefined') {
    // A tab being hidden or closed writes once more (the log file, say).
    window.addEventListener('pagehide', function () { if (Module.calledRun) Module.zbPersist(); });
  }
})();
