// Under node the program sees the process's environment (SY_SOURCE_DIR, HOME, ...), not the
// defaults the runtime makes up for a browser.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
