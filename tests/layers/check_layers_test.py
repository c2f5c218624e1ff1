#!/usr/bin/env python3
"""The layer check on a small planted tree: clean, it finds nothing; each planted include or
misplaced file is reported, and each allowed include is not."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_layers  # noqa: E402

# One file in each room, so every include below names a file of the tree.
CLEAN_TREE = [
    "platform/platform.h", "platform/host.h", "platform/reset.cpp",
    "platform/keyboard/keys.h", "platform/console/crt.cpp", "platform/graph/framebuffer.h",
    "platform/sources/source.h", "platform/png/indexed_png.h",
    "platform/hosts/host_title.h", "platform/hosts/strip/strip_text.h",
    "platform/hosts/headless/headless_host.h", "platform/hosts/real/real_host.h",
    "platform/hosts/real/keys/sdl_keys.h", "platform/hosts/browser/browser_host.h",
    "platform/hosts/render/render_host.h",
    "state/scope_state.h", "display/trace.cpp", "controls/keys.cpp", "app/program.h",
    "entry/desktop_main.cpp", "tools/replay/replay.h", "tools/icon/icon_main.cpp",
    "bench/bench_main.cpp", "tests/support/null_host.h", "web/page.js",
]

# (file, what it includes, what the report says); each a fault the check must find.
PLANTED = [
    ("platform/console/crt.cpp", "tools/replay/replay.h", "a higher level"),
    ("platform/console/crt.cpp", "state/scope_state.h", "a higher level"),
    ("platform/graph/framebuffer.h", "platform/hosts/real/real_host.h", "a higher level"),
    ("platform/keyboard/keys.h", "platform/console/crt.cpp", "a higher level"),
    ("platform/png/indexed_png.h", "platform/sources/source.h", "a room beside its own"),
    ("platform/hosts/real/real_host.h", "platform/hosts/browser/browser_host.h", "a room beside"),
    ("platform/hosts/host_title.h", "platform/hosts/headless/headless_host.h", "a higher level"),
    ("platform/hosts/strip/strip_text.h", "platform/hosts/host_title.h", "a higher level"),
    ("platform/hosts/headless/headless_host.h", "entry/desktop_main.cpp", "a higher level"),
    ("platform/hosts/render/render_host.h", "tests/support/null_host.h", "a higher level"),
    ("state/scope_state.h", "app/program.h", "a higher level"),
    ("display/trace.cpp", "platform/graph/framebuffer.h", "the program sees only"),
    ("app/program.h", "platform/hosts/headless/headless_host.h", "the program sees only"),
    ("app/program.h", "tools/replay/replay.h", "a higher level"),
    ("entry/desktop_main.cpp", "tools/replay/replay.h", "a room beside its own"),
    ("entry/desktop_main.cpp", "bench/bench_main.cpp", "a higher level"),
    ("tools/replay/replay.h", "entry/desktop_main.cpp", "a room beside its own"),
    ("tools/replay/replay.h", "tools/icon/icon_main.cpp", "a room beside its own"),
    ("tools/replay/replay.h", "platform/hosts/real/real_host.h", "only an entry picks"),
    ("tools/icon/icon_main.cpp", "platform/hosts/render/render_host.h", "only an entry picks"),
    ("bench/bench_main.cpp", "entry/desktop_main.cpp", "not an entry"),
    ("bench/bench_main.cpp", "tests/support/null_host.h", "a higher level"),
    ("platform/reset.cpp", "crt.h", "names no file of the tree"),
    ("display/trace.cpp", "display/missing.h", "names no file of the tree"),
]

# Includes the levels allow; none may be reported.
ALLOWED = [
    ("platform/console/crt.cpp", "platform/keyboard/keys.h"),
    ("platform/hosts/real/real_host.h", "platform/hosts/real/keys/sdl_keys.h"),
    ("platform/hosts/real/real_host.h", "platform/hosts/strip/strip_text.h"),
    ("platform/hosts/real/real_host.h", "platform/png/indexed_png.h"),
    ("platform/hosts/host_title.h", "platform/hosts/strip/strip_text.h"),
    ("display/trace.cpp", "platform/platform.h"),
    ("app/program.h", "state/scope_state.h"),
    ("entry/desktop_main.cpp", "platform/hosts/real/real_host.h"),
    ("entry/desktop_main.cpp", "app/program.h"),
    ("tools/replay/replay.h", "platform/hosts/headless/headless_host.h"),
    ("tools/icon/icon_main.cpp", "platform/png/indexed_png.h"),
    ("bench/bench_main.cpp", "tools/replay/replay.h"),
    ("bench/bench_main.cpp", "platform/hosts/render/render_host.h"),
    ("tests/support/null_host.h", "entry/desktop_main.cpp"),
    ("tests/support/null_host.h", "bench/bench_main.cpp"),
]

# (file, what the report says): C++ where no C++ belongs.
MISPLACED = [
    ("web/page_glue.cpp", "web/ holds the page's own files"),
    ("platform/newroom/thing.cpp", "platform/newroom/ has no level"),
    ("scripts/helper.cpp", "scripts/ has no level"),
    ("loose.h", "at the tree's top, in no room"),
]


class LayerCheckTest(unittest.TestCase):
    def tree(self, includes=(), extra=()):
        top = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        for rel in CLEAN_TREE + [f for f, _ in extra]:
            (top / rel).parent.mkdir(parents=True, exist_ok=True)
            (top / rel).write_text("#pragma once\n")
        for rel, target in includes:
            with open(top / rel, "a") as f:
                f.write(f'#include "{target}"\n#include <vector>\n')
        return check_layers.faults(top)

    def test_clean_tree_has_no_fault(self):
        self.assertEqual(self.tree(), [])

    def test_each_planted_include_is_reported(self):
        for rel, target, words in PLANTED:
            with self.subTest(file=rel, include=target):
                found = self.tree([(rel, target)])
                self.assertEqual(len(found), 1, found)
                self.assertTrue(found[0].startswith(f"{rel}: includes {target}"), found)
                self.assertIn(words, found[0])

    def test_allowed_includes_are_not_reported(self):
        self.assertEqual(self.tree(ALLOWED), [])

    def test_cpp_in_no_room_is_reported(self):
        for rel, words in MISPLACED:
            with self.subTest(file=rel):
                found = self.tree(extra=[(rel, None)])
                self.assertEqual(len(found), 1, found)
                self.assertIn(words, found[0])


if __name__ == "__main__":
    unittest.main()
