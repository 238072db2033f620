#!/usr/bin/env python3
"""Writes the stubs through which a program calls the libraries it loads on demand (x86-64 Linux).

    tools/lazy_stubs.py --out STUBS.S --list LIBS.txt --library LIB.so ... OBJECT_OR_ARCHIVE ...

The build runs it for each program that links the game: the program then links these stubs in
place of the window, picture, font, sound and notification libraries, so a headless command never
loads them. Each stub is one function of a library that the objects call; its first call loads the
library by its soname (the one the build links against, read from the library), finds the function
and keeps its address, and every later call jumps straight on. `src/platform/util/LazyLibrary.cpp`
does the loading; the stubs keep every argument register across it.

The objects' undefined symbols are matched with the functions the libraries export, in the order
the libraries are given; a library none of the objects calls is left out, as the linker's
--as-needed would. An object that reads a library's variable fails here: a stub cannot stand in for
data. The list names each library loaded on demand, a line each: its soname, its path and the
functions called, for the package's dependencies.
"""
import argparse
import os
import subprocess
import sys

# The C and C++ runtimes are loaded by every program anyway; their libraries stay linked.
RUNTIME = ("libc.so", "libm.so", "libdl.so", "libpthread.so", "librt.so", "libgcc_s.so", "libstdc++.so")
FUNCTION_TYPES = set("TWi")


class StubError(Exception):
    pass


def run(args):
    result = subprocess.run(args, capture_output=True, text=True)
    if result.returncode != 0:
        raise StubError(f"{' '.join(args)}: {result.stderr.strip()}")
    return result.stdout


def is_elf(path):
    with open(path, "rb") as f:
        return f.read(4) == b"\x7fELF"


def is_archive(path):
    with open(path, "rb") as f:
        return f.read(8) == b"!<arch>\n"


def soname(path):
    for line in run(["objdump", "-p", path]).splitlines():
        words = line.split()
        if len(words) == 2 and words[0] == "SONAME":
            return words[1]
    raise StubError(f"{path} has no soname, so it cannot be loaded by name")


def exports(path):
    """{name: type letter} of what a shared library defines (a version suffix dropped)."""
    found = {}
    for line in run(["nm", "-D", "--defined-only", "-P", path]).splitlines():
        words = line.split()
        if len(words) >= 2:
            found.setdefault(words[0].split("@")[0], words[1])
    return found


def object_symbols(paths):
    """(undefined, defined) symbol names of the objects and archives."""
    undefined, defined = set(), set()
    readable = [p for p in paths if os.path.isfile(p) and (is_elf(p) or is_archive(p))]
    if not readable:
        return undefined, defined
    for line in run(["nm", "-P", "-A"] + readable).splitlines():
        # "file[member]: name type [value size]"
        head, _, rest = line.partition(": ")
        words = rest.split()
        if len(words) < 2:
            continue
        name, kind = words[0], words[1]
        if kind in "Uw":
            undefined.add(name)
        elif kind not in "Nan":
            defined.add(name)
    return undefined, defined


def plan(libraries, objects):
    """[(soname, path, [functions])] of the libraries the objects call, in the order given."""
    undefined, defined = object_symbols(objects)
    wanted = sorted(undefined - defined)
    claimed = set()
    result = []
    problems = []
    seen = set()
    for path in libraries:
        real = os.path.realpath(path)
        if real in seen or not is_elf(real):
            continue  # a linker script (libm.so) or the same library twice
        seen.add(real)
        name = soname(real)
        if name.startswith(RUNTIME):
            continue
        table = exports(real)
        functions = []
        for symbol in wanted:
            if symbol in claimed or symbol not in table:
                continue
            claimed.add(symbol)
            if table[symbol] in FUNCTION_TYPES:
                functions.append(symbol)
            else:
                problems.append(f"{symbol} is a variable of {name}: a library loaded on demand can only be "
                                f"called, so read it through a function of the library, or link {name} plainly")
        if functions:
            result.append((name, real, functions))
    if problems:
        raise StubError("\n".join(problems))
    return result


def assembly(libraries):
    symbols = [(index, name) for index, name in enumerate(f for _, _, fs in libraries for f in fs)]
    out = ["# Made by tools/lazy_stubs.py: the program's calls of the libraries it loads on demand.",
           "\t.text"]
    for index, name in symbols:
        out += [f"\t.globl\t{name}", f"\t.hidden\t{name}", f"\t.type\t{name}, @function", "\t.p2align 4",
                f"{name}:", "\t.cfi_startproc",
                f"\tmovq\thillwreck_lazy_slots+{8 * index}(%rip), %r11", "\ttestq\t%r11, %r11", "\tjz\t1f",
                "\tjmpq\t*%r11", f"1:\tmovl\t${index}, %r11d", "\tjmp\thillwreck_lazy_enter", "\t.cfi_endproc",
                f"\t.size\t{name}, .-{name}"]
    # The first call of a function: %r11d holds its index; the arguments are where the caller put
    # them (six integer registers, %al for a variadic call, eight vector registers and the stack),
    # kept across the loading and handed on untouched.
    out += ["\t.p2align 4", "\t.type\thillwreck_lazy_enter, @function", "hillwreck_lazy_enter:",
            "\t.cfi_startproc", "\tpushq\t%rbp", "\t.cfi_def_cfa_offset 16", "\t.cfi_offset %rbp, -16",
            "\tmovq\t%rsp, %rbp", "\t.cfi_def_cfa_register %rbp", "\tsubq\t$192, %rsp"]
    registers = ["rdi", "rsi", "rdx", "rcx", "r8", "r9", "rax"]
    out += [f"\tmovq\t%{r}, {8 * i}(%rsp)" for i, r in enumerate(registers)]
    out += [f"\tmovaps\t%xmm{i}, {64 + 16 * i}(%rsp)" for i in range(8)]
    out += ["\tmovl\t%r11d, %edi", "\tcall\thillwreck_lazy_resolve", "\tmovq\t%rax, %r11"]
    out += [f"\tmovq\t{8 * i}(%rsp), %{r}" for i, r in enumerate(registers)]
    out += [f"\tmovaps\t{64 + 16 * i}(%rsp), %xmm{i}" for i in range(8)]
    out += ["\tleave", "\t.cfi_def_cfa %rsp, 8", "\tjmpq\t*%r11", "\t.cfi_endproc",
            "\t.size\thillwreck_lazy_enter, .-hillwreck_lazy_enter"]

    # What LazyLibrary.cpp reads: each function's name and library, each library's
    # soname (offsets into one block of names, so the tables need no relocation), the addresses
    # found and the libraries' handles.
    strings = []
    offsets = {}

    def string(text):
        if text not in offsets:
            offsets[text] = sum(len(s) + 1 for s in strings)
            strings.append(text)
        return offsets[text]

    library_of = [i for i, (_, _, fs) in enumerate(libraries) for _ in fs]
    out += ["\t.section\t.rodata", "\t.p2align 2"]
    out += ["\t.globl\thillwreck_lazy_symbol_names", "\t.hidden\thillwreck_lazy_symbol_names",
            "hillwreck_lazy_symbol_names:"]
    out += [f"\t.long\t{string(name)}" for _, name in symbols]
    out += ["\t.globl\thillwreck_lazy_symbol_libraries", "\t.hidden\thillwreck_lazy_symbol_libraries",
            "hillwreck_lazy_symbol_libraries:"]
    out += [f"\t.long\t{library}" for library in library_of]
    out += ["\t.globl\thillwreck_lazy_library_names", "\t.hidden\thillwreck_lazy_library_names",
            "hillwreck_lazy_library_names:"]
    out += [f"\t.long\t{string(name)}" for name, _, _ in libraries]
    out += ["\t.globl\thillwreck_lazy_strings", "\t.hidden\thillwreck_lazy_strings", "hillwreck_lazy_strings:"]
    out += [f'\t.asciz\t"{text}"' for text in strings]
    out += ["\t.bss", "\t.p2align 3"]
    for label, count in (("hillwreck_lazy_slots", len(symbols)), ("hillwreck_lazy_handles", len(libraries))):
        out += [f"\t.globl\t{label}", f"\t.hidden\t{label}", f"{label}:", f"\t.zero\t{8 * max(count, 1)}"]
    out += ['\t.section\t.note.GNU-stack,"",@progbits', ""]
    return "\n".join(out)


def listing(libraries):
    return "".join(f"{name}\t{path}\t{' '.join(functions)}\n" for name, path, functions in libraries)


def write(path, text):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    parser = argparse.ArgumentParser(prog="lazy_stubs.py", description=__doc__.split("\n")[0])
    parser.add_argument("--out", required=True, help="the assembly file to write")
    parser.add_argument("--list", required=True, help="the list of libraries loaded on demand to write")
    parser.add_argument("--library", action="append", default=[], help="a library to load on demand")
    parser.add_argument("objects", nargs="*", help="the program's objects and archives")
    args = parser.parse_args(argv)
    try:
        libraries = plan(args.library, args.objects)
    except StubError as e:
        print(f"lazy_stubs.py: {e}", file=sys.stderr)
        return 1
    write(args.out, assembly(libraries))
    write(args.list, listing(libraries))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
