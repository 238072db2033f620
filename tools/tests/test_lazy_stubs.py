#!/usr/bin/env python3
"""Tests of the stubs of libraries loaded on demand (tools/lazy_stubs.py with the engine's loader):
a program calling a small library through its stubs computes what the same program linked plainly
does, whatever registers and stack its arguments travel in; threads making the first call at once
all get through; a missing library or function is a message and exit 1; a variable is refused."""
import os
import platform
import shutil
import subprocess
import tempfile
import unittest

import lazy_stubs

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RUNTIME = [os.path.join(ROOT, "src/platform/util", f) for f in ("LazyLibrary.cpp", "Log.cpp")]

LIBRARY = r"""
#include <stdarg.h>
#include <unistd.h>
struct pair { long a, b; };
struct big { long v[5]; };
int abi_counter;
/* Slow to load, so that threads making the first call at once meet in the loader. */
__attribute__((constructor)) static void slow(void) { usleep(100000); }
long abi_ints(long a, long b, long c, long d, long e, long f, long g, long h) {
    return ((((((a * 3 + b) * 3 + c) * 3 + d) * 3 + e) * 3 + f) * 3 + g) * 3 + h;
}
double abi_doubles(double a, double b, double c, double d, double e, double f, double g, double h, double i) {
    return ((((((((a * 2 + b) * 2 + c) * 2 + d) * 2 + e) * 2 + f) * 2 + g) * 2 + h) * 2 + i);
}
double abi_mixed(int a, float b, const char* c, double d, long e, float f, int g, double h, long i, double j,
                 long k, double l, double m, double n, double o, long p) {
    return a + b * 10 + c[0] + d * 100 + e + f + g + h + i * 1000 + j + k + l + m + n * 7 + o * 11 + p * 13;
}
/* Counts, then sums as many longs and doubles as the format names (%al says how many vector registers). */
double abi_varargs(const char* format, ...) {
    va_list args;
    double sum = 0;
    va_start(args, format);
    for (const char* p = format; *p; ++p) sum = sum * 3 + (*p == 'l' ? (double)va_arg(args, long) : va_arg(args, double));
    va_end(args);
    return sum;
}
struct pair abi_pair(long a, long b) { struct pair p = {b, a}; return p; }
struct big abi_big(struct big in, long add) {
    for (int i = 0; i < 5; ++i) in.v[i] = in.v[i] * 2 + add;
    return in;
}
"""

PROGRAM = r"""
#include <pthread.h>
#include <stdio.h>
struct pair { long a, b; };
struct big { long v[5]; };
long abi_ints(long, long, long, long, long, long, long, long);
double abi_doubles(double, double, double, double, double, double, double, double, double);
double abi_mixed(int, float, const char*, double, long, float, int, double, long, double, long, double, double,
                 double, double, long);
double abi_varargs(const char*, ...);
struct pair abi_pair(long, long);
struct big abi_big(struct big, long);

static pthread_barrier_t start;
static void* racer(void* arg) {
    long n = (long)arg;
    pthread_barrier_wait(&start);
    long expected = ((((((n * 3 + 2) * 3 + 3) * 3 + 4) * 3 + 5) * 3 + 6) * 3 + 7) * 3 + 8;
    return (void*)(abi_ints(n, 2, 3, 4, 5, 6, 7, 8) == expected ? 1L : 2L);
}

int main(int argc, char** argv) {
    (void)argv;
    if (argc > 1) {
        enum { THREADS = 16 };
        pthread_t threads[THREADS];
        pthread_barrier_init(&start, 0, THREADS);
        for (long i = 0; i < THREADS; ++i) pthread_create(&threads[i], 0, racer, (void*)i);
        int right = 0;
        for (int i = 0; i < THREADS; ++i) {
            void* r;
            pthread_join(threads[i], &r);
            right += r == (void*)1L;
        }
        printf("%d of %d\n", right, THREADS);
        return 0;
    }
    for (int round = 0; round < 2; ++round) { /* the first call through the loader, then straight */
        printf("%ld\n", abi_ints(1, 2, 3, 4, 5, 6, 7, 8));
        printf("%.17g\n", abi_doubles(1.5, 2.25, 3.125, 4.0625, 5.5, 6.75, 7.875, 8.5, 9.25));
        printf("%.17g\n", abi_mixed(1, 2.5f, "x", 3.25, 4, 5.5f, 6, 7.75, 8, 9.5, 10, 11.25, 12.5, 13.75, 14.5, 15));
        printf("%.17g\n", abi_varargs("ldldddddddl", 1L, 2.5, 3L, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, 10.5, 11L));
        struct pair p = abi_pair(21, 34);
        struct big b = {{1, 2, 3, 4, 5}};
        b = abi_big(b, 100);
        printf("%ld %ld | %ld %ld %ld %ld %ld\n", p.a, p.b, b.v[0], b.v[1], b.v[2], b.v[3], b.v[4]);
    }
    return 0;
}
"""


def compile_c(source, output, *flags):
    subprocess.run(["gcc", "-O1", "-fPIC", "-x", "c", "-", "-x", "none", "-o", output, *flags], input=source, text=True, check=True)


@unittest.skipUnless(platform.machine() == "x86_64" and platform.system() == "Linux" and shutil.which("gcc")
                     and shutil.which("g++"), "the stubs are made for x86-64 Linux")
class LazyStubs(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp()
        cls.library = cls.path("libabi.so.1")
        compile_c(LIBRARY, cls.library, "-shared", "-Wl,-soname,libabi.so.1")
        # Linked by its soname's file name, as the -dev package's libabi.so would be.
        os.symlink(cls.library, cls.path("libabi.so"))
        compile_c(PROGRAM, cls.path("program.o"), "-c")
        compile_c(PROGRAM, cls.path("plain"), "-pthread", cls.path("libabi.so"), f"-Wl,-rpath,{cls.dir}")
        subprocess.run(["g++", "-std=c++20", "-O1", "-c", "-I", os.path.join(ROOT, "src"), *RUNTIME], cwd=cls.dir,
                       check=True)
        cls.stubbed = cls.build([cls.path("program.o")])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    @classmethod
    def path(cls, name):
        return os.path.join(cls.dir, name)

    @classmethod
    def build(cls, objects, libraries=None):
        stubs = cls.path("stubs.S")
        lazy_stubs.main(["--out", stubs, "--list", cls.path("stubs.libraries"),
                         *(f"--library={lib}" for lib in (libraries or [cls.path("libabi.so")])), *objects])
        program = cls.path("stubbed")
        subprocess.run(["g++", "-pthread", "-o", program, stubs, *objects, cls.path("LazyLibrary.o"),
                        cls.path("Log.o")], check=True)
        return program

    def run_stubbed(self, *args, library_dir=None):
        env = dict(os.environ, LD_LIBRARY_PATH=library_dir or self.dir)
        return subprocess.run([self.stubbed, *args], capture_output=True, text=True, env=env)

    def test_every_argument_and_result_arrives_as_with_the_library_linked(self):
        plain = subprocess.run([self.path("plain")], capture_output=True, text=True, check=True).stdout
        stubbed = self.run_stubbed()
        self.assertEqual(stubbed.returncode, 0, stubbed.stderr)
        self.assertEqual(stubbed.stdout, plain)
        headers = subprocess.run(["objdump", "-p", self.stubbed], capture_output=True, text=True).stdout
        self.assertNotIn("libabi", headers)
        with open(self.path("stubs.libraries")) as f:
            name, path, functions = f.read().rstrip("\n").split("\t")
        self.assertEqual((name, path), ("libabi.so.1", os.path.realpath(self.library)))
        self.assertEqual(functions.split(), ["abi_big", "abi_doubles", "abi_ints", "abi_mixed", "abi_pair",
                                             "abi_varargs"])

    def test_threads_making_the_first_call_at_once_all_get_through(self):
        for _ in range(5):
            run = self.run_stubbed("race")
            self.assertEqual((run.returncode, run.stdout, run.stderr), (0, "16 of 16\n", ""))

    def test_a_missing_library_or_function_is_named_and_ends_with_status_1(self):
        with tempfile.TemporaryDirectory() as empty:
            run = self.run_stubbed(library_dir=empty)
        self.assertEqual(run.returncode, 1)
        self.assertRegex(run.stderr, r"^hillwreck: cannot load libabi\.so\.1 \(needed for abi_ints\): .*libabi\.so\.1")
        self.assertEqual(run.stdout, "")

        with tempfile.TemporaryDirectory() as older:
            compile_c(LIBRARY.replace("abi_doubles", "abi_doubles_renamed"), os.path.join(older, "libabi.so.1"),
                      "-shared", "-Wl,-soname,libabi.so.1")
            run = self.run_stubbed(library_dir=older)
        self.assertEqual(run.returncode, 1)
        self.assertIn("hillwreck: libabi.so.1 has no function abi_doubles", run.stderr)
        # What the program wrote before is kept.
        plain = subprocess.run([self.path("plain")], capture_output=True, text=True, check=True).stdout
        self.assertEqual(run.stdout, plain.splitlines(keepends=True)[0])

    def test_a_variable_of_the_library_is_refused_and_an_uncalled_library_left_out(self):
        reader = self.path("reader.o")
        compile_c("extern int abi_counter; int main(void) { return abi_counter; }", reader, "-c")
        with self.assertRaisesRegex(lazy_stubs.StubError, "abi_counter is a variable of libabi.so.1"):
            lazy_stubs.plan([self.path("libabi.so")], [reader])

        caller = self.path("caller.o")
        compile_c("long abi_ints(long, long, long, long, long, long, long, long);"
                  "int main(void) { return (int)abi_ints(1, 2, 3, 4, 5, 6, 7, 8); }", caller, "-c")
        libm = subprocess.run(["gcc", "-print-file-name=libm.so.6"], capture_output=True, text=True).stdout.strip()
        other = self.path("libother.so.2")
        compile_c("int other(void) { return 1; }", other, "-shared", "-Wl,-soname,libother.so.2")
        planned = lazy_stubs.plan([libm, other, self.path("libabi.so")], [caller])
        self.assertEqual([(name, functions) for name, _, functions in planned], [("libabi.so.1", ["abi_ints"])])


if __name__ == "__main__":
    unittest.main()
