"""Runs the end-to-end tests (all, or those named: module, Class or Class.method) and prints
each one's time. Use tests/e2e/run.sh, which also ends everything the suite started."""

import os
import shutil
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))  # tests/: procfs

from harness import config, terminal  # noqa: E402


class TimedResult(unittest.TextTestResult):
    """Prints each test's time, and adds up each module's: its tests and what ran before each
    since the last test ended (the class's and the module's set-up)."""
    module_seconds = {}
    _last_stop = None

    def startTest(self, test):
        self._started = time.monotonic()
        if TimedResult._last_stop is None:
            TimedResult._last_stop = self._started
        super().startTest(test)

    def stopTest(self, test):
        super().stopTest(test)
        now = time.monotonic()
        self.stream.writeln(f"    ({now - self._started:.1f} s)")
        self.stream.flush()
        module = type(test).__module__
        self.module_seconds[module] = (self.module_seconds.get(module, 0.0)
                                       + now - TimedResult._last_stop)
        TimedResult._last_stop = now


def write_times(path):
    """Each module's time, one "module seconds" a line, for run.sh --shards to deal by."""
    with open(path, "w") as f:
        for module, seconds in sorted(TimedResult.module_seconds.items()):
            f.write(f"{module} {seconds:.1f}\n")


def load(names):
    loader = unittest.TestLoader()
    if not names:
        return loader.discover(HERE, pattern="test_*.py", top_level_dir=HERE)
    return loader.loadTestsFromNames(names)


def classes(names):
    """The test classes with tests in the modules named, as module.Class."""
    found = []
    for suite in unittest.TestLoader().loadTestsFromNames(names):
        for class_suite in suite:
            tests = list(class_suite)
            if tests:
                found.append(f"{type(tests[0]).__module__}.{type(tests[0]).__name__}")
    return found


def main():
    if sys.argv[1:2] == ["--list-classes"]:
        print(" ".join(classes(sys.argv[2:])))
        return 0
    if not config.BINARY.exists():
        print(f"no program at {config.BINARY}: build it first", file=sys.stderr)
        return 1
    shutil.rmtree(config.ARTEFACTS, ignore_errors=True)
    started = time.monotonic()
    runner = unittest.TextTestRunner(verbosity=2, resultclass=TimedResult, stream=sys.stdout)
    try:
        result = runner.run(load(sys.argv[1:]))
    finally:
        terminal.kill_server()
        if os.environ.get("LUMATREL_E2E_TIMES"):
            write_times(os.environ["LUMATREL_E2E_TIMES"])
    print(f"== end-to-end: {time.monotonic() - started:.0f} s")
    if not result.wasSuccessful() and config.ARTEFACTS.exists():
        print(f"screenshots and terminal text of the failures: {config.ARTEFACTS}")
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
