// The page's side of the game, run before main: the options from the query, the settings'
// folder on IndexedDB, the journey to play, sound once the player has touched the page.
(function () {
  const query = new URLSearchParams(location.search);
  const args = [];
  const canvas = Module.canvas;
  const width = Math.max(64, Math.round(canvas.clientWidth || innerWidth));
  const height = Math.max(64, Math.round(canvas.clientHeight || innerHeight));
  args.push('--window', width + 'x' + height);
  const journey = query.get('autoplay');
  const name = /^[A-Za-z0-9_-]+$/.test(journey || '') ? journey : '';
  if (journey && !name) console.error('autoplay: not a journey name: ' + journey);
  if (name) args.push('--autoplay', '/e2e/' + name + '.json');
  for (const option of ['seed', 'puppy']) {
    const value = query.get(option);
    if (value) args.push('--' + option, value);
  }
  if (query.has('mute')) args.push('--mute');
  Module.arguments = args;

  // Copies the data folder to IndexedDB; the game asks after every file it saves. One sync at a
  // time: a request during one runs once it is done.
  let syncing = false, again = false;
  Module.qzSaves = 0;
  Module.qzPersist = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      if (error) console.error('storage: cannot save: ' + error);
      else Module.qzSaves++;
      syncing = false;
      if (again) { again = false; Module.qzPersist(); }
    });
  };

  Module.preRun = (Module.preRun || []).concat(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('data');
    FS.syncfs(true, function (error) {
      if (error) console.error('storage: cannot read the saved game: ' + error);
      removeRunDependency('data');
    });
    if (!name) return;
    addRunDependency('journey');
    fetch('e2e/' + name + '.json')
      .then(function (response) { return response.ok ? response.text() : Promise.reject(response.status); })
      .then(function (text) { FS.mkdirTree('/e2e'); FS.writeFile('/e2e/' + name + '.json', text); })
      .catch(function (error) { console.error('autoplay: cannot fetch the journey ' + name + ': ' + error); })
      .finally(function () { removeRunDependency('journey'); });
  });

  // Browsers start sound only after a touch, a click or a key.
  function wakeSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== 'running') context.resume();
  }
  for (const event of ['pointerdown', 'touchend', 'keydown']) document.addEventListener(event, wakeSound, true);

})();
