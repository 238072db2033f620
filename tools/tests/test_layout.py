"""Tests of how the tools hang together: every generator module imports alone, none imports one
that imports it back, and the one command runs every generator there is."""
import ast
import os
import subprocess
import sys
import unittest

import generate

TOOLS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
LIB = os.path.join(TOOLS, "lib")
MODULES = sorted(f[:-3] for f in os.listdir(LIB) if f.endswith(".py") and f != "__init__.py")


def imports(module):
    """The lib modules `module` imports (from . import x, from .x import y)."""
    with open(os.path.join(LIB, module + ".py"), encoding="utf-8") as f:
        tree = ast.parse(f.read())
    found = set()
    for node in ast.walk(tree):
        if isinstance(node, ast.ImportFrom) and node.level == 1:
            found |= {node.module} if node.module else {a.name for a in node.names}
    return found & set(MODULES)


def cycle(graph):
    """One import cycle as a list of modules, or None."""
    done, path = set(), []

    def visit(m):
        if m in path:
            return path[path.index(m):] + [m]
        if m in done:
            return None
        path.append(m)
        for n in sorted(graph[m]):
            found = visit(n)
            if found:
                return found
        path.pop()
        done.add(m)
        return None

    for m in sorted(graph):
        found = visit(m)
        if found:
            return found
    return None


class Layout(unittest.TestCase):
    def test_no_import_cycle_among_the_generators(self):
        self.assertIsNone(cycle({m: imports(m) for m in MODULES}))
        self.assertEqual(cycle({"a": {"b"}, "b": {"c"}, "c": {"a"}}), ["a", "b", "c", "a"])

    def test_every_module_imports_alone(self):
        for m in MODULES:
            with self.subTest(m):
                done = subprocess.run([sys.executable, "-c", f"import lib.{m}"], cwd=TOOLS, capture_output=True,
                                      text=True)
                self.assertEqual(done.returncode, 0, done.stderr)

    def test_the_command_runs_every_generator(self):
        made_here = set()
        for m in MODULES:
            with open(os.path.join(LIB, m + ".py"), encoding="utf-8") as f:
                if "\nGENERATOR = " in f.read():
                    made_here.add(m)
        self.assertEqual({g.make.__module__.removeprefix("lib.") for g in generate.GENERATORS.values()}, made_here)


if __name__ == "__main__":
    unittest.main()
