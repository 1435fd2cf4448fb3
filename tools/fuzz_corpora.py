#!/usr/bin/python3
"""Builds the seed corpora of the fuzz harnesses (fuzz/).

The seeds are the shipped files of data/ and the files the tests wrote, kept
by running the tests with SORVAN_TEST_FILES_COPY naming a folder (tests/support
keeps every file a fixture writes and every project the program saved there,
with its copy folder). Each run of a harness gets one folder per target:

    <out>/<harness>-<target>/<sha1 of the seed>

The import targets come from the format table: the import harness, started
with SORVAN_FUZZ_LIST_FILES set, names each target and the typical file name
of its format, and a target is seeded with the files whose extension
(whatever its case) is that of its typical file. The other targets (project,
tables-*, settings-*) take their files by the rules of other_corpora below.

A project seed is its file followed by the files of its copy folder, each
after a line "@@file <name>"; an INF file is followed by its ASC file and the
first file of a numbered set by the others, in the same way.

usage: tools/fuzz_corpora.py [--import-harness FUZZ_IMPORT] OUT [KEPT_TEST_FILES]
  e.g. tools/fuzz_corpora.py --import-harness build-fuzz/fuzz/fuzz_import build-fuzz/corpora build-ci/test-files
Without --import-harness the import targets get no seeds.
"""
import argparse
import hashlib
import os
import subprocess
import sys

MAX_SEED = 128 * 1024
MAX_SEEDS = 300

# Extensions that the format table cannot name: the text readers read a
# text file under any of these names, so a target whose typical file has one
# of them is seeded with the files of all of them; SPX experiments are also
# kept as ".spx" beside their typical ".exp".
SAME_KIND_EXTENSIONS = [
    (".txt", ".dat", ".csv", ".prn", ".xy"),
    (".exp", ".spx"),
]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def files_below(root):
    for folder, dirs, names in os.walk(root):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(folder, name)
            if os.path.isfile(path) and not os.path.islink(path):
                yield path


def packed(first, named):
    data = first
    for name, content in named:
        if not data.endswith(b"\n"):
            data += b"\n"
        data += b"@@file " + name.encode("utf-8", "replace") + b"\n" + content
    return data


def sibling(path, extensions):
    stem = os.path.splitext(path)[0]
    for ext in extensions:
        if os.path.isfile(stem + ext):
            return stem + ext
    return None


def import_targets(harness):
    """{extension: [(corpus, typical file name)]} of the import harness's targets."""
    env = dict(os.environ, SORVAN_FUZZ_LIST_FILES="1", QT_QPA_PLATFORM="offscreen")
    try:
        listed = subprocess.run([harness], env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    except OSError as e:
        sys.exit("%s does not start: %s" % (harness, e))
    rows = [line.split(" ", 1) for line in listed.stdout.splitlines() if line.strip()]
    if listed.returncode != 0 or not rows or any(len(row) != 2 for row in rows):
        sys.exit("%s named no targets with their files:\n%s" % (harness, listed.stdout + listed.stderr))
    by_extension = {}
    for target, typical in rows:
        ext = os.path.splitext(typical)[1].lower()
        kind = next((k for k in SAME_KIND_EXTENSIONS if ext in k), (ext,))
        for e in kind:
            by_extension.setdefault(e, []).append(("import-" + target, typical))
    return by_extension


def import_seed(path, typical):
    """The seed of an import file for a target whose format's files are named
    like `typical`: an INF file with its ASC file, the first file of a
    numbered set with the others, each named as the harness's reader looks
    for it beside the typical file. Which files come with companions the
    table cannot say: the two kinds are named here by their extensions."""
    ext = os.path.splitext(path)[1].lower()
    stem = os.path.splitext(path)[0]
    typical_stem = os.path.splitext(typical)[0]
    named = []
    if ext == ".inf":
        asc = sibling(path, [".ASC", ".asc", ".Asc"])
        if asc:
            named = [(typical_stem + os.path.splitext(asc)[1], read(asc))]
    elif ext == ".1":
        named = [(typical_stem + "." + str(k), read(stem + "." + str(k)))
                 for k in range(2, 10) if os.path.isfile(stem + "." + str(k))]
    return packed(read(path), named)


def corpora_of(path, imports):
    """[(corpus name, seed bytes)] for one file; imports as import_targets gives."""
    name = os.path.basename(path).lower()
    ext = os.path.splitext(name)[1]
    found = [(corpus, import_seed(path, typical)) for corpus, typical in imports.get(ext, [])]
    names = other_corpora(path, name, ext)
    if ext == ".svr":
        copies = os.path.splitext(path)[0]
        named = []
        if os.path.isdir(copies) and not os.path.islink(copies):
            named = [(n, read(p)) for n, p in ((os.path.relpath(p, copies), p) for p in files_below(copies))
                     if "/" not in n]
        return found + [(corpus, packed(read(path), named)) for corpus in names]
    return found + [(corpus, read(path)) for corpus in names]


def other_corpora(path, name, ext):
    """The corpora other than the imports that a file seeds."""
    parent = os.path.basename(os.path.dirname(path)).lower()
    if ext == ".svr":
        return ["project"]
    if ext == ".trm":
        return ["settings-transmission-parameters"]
    if ext == ".pos":
        return ["tables-line-positions", "settings-line-positions"]
    if ext == ".aup":
        return ["tables-auger-parameters", "settings-auger-list"]
    if ext == ".sen":
        return ["tables-sensitivity-factors", "settings-sensitivity-factors"]
    if ext == ".dda":
        return ["tables-doublets", "settings-doublet-table"]
    if ext == ".ele":
        return ["settings-region-names"]
    if ext == ".par":
        return ["settings-parameter-set"]
    if ext == ".set":
        if "satellite" in name:
            return ["settings-satellites"]
        if "language" in name:
            return ["settings-language"]
        if "presetting" in name or parent == "presetting":
            return ["settings-presetting"]
    return []


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--import-harness", help="the fuzz_import program of a fuzz build")
    parser.add_argument("out")
    parser.add_argument("kept", nargs="?", help="the folder of the files the tests kept")
    args = parser.parse_args()
    if args.import_harness:
        imports = import_targets(args.import_harness)
    else:
        imports = {}
        print("no --import-harness: the import targets get no seeds", file=sys.stderr)
    roots = [os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")]
    if args.kept:
        roots.append(args.kept)
    counts = {}
    for root in roots:
        if not os.path.isdir(root):
            continue
        for path in files_below(root):
            for corpus, seed in corpora_of(path, imports):
                if len(seed) > MAX_SEED or counts.get(corpus, 0) >= MAX_SEEDS:
                    continue
                folder = os.path.join(args.out, corpus)
                os.makedirs(folder, exist_ok=True)
                target = os.path.join(folder, hashlib.sha1(seed).hexdigest())
                if not os.path.exists(target):
                    with open(target, "wb") as f:
                        f.write(seed)
                    counts[corpus] = counts.get(corpus, 0) + 1
    for corpus in sorted(counts):
        print("%-40s %4d seeds" % (corpus, counts[corpus]))


if __name__ == "__main__":
    main()
