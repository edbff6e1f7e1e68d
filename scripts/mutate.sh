#!/usr/bin/env bash
# Plants one-line faults (mutants) in named source files, one at a time, and lists those that no
# test notices. A developer's tool for finding gaps in the tests, not a gate: CI does not run it.
#
#   bash scripts/mutate.sh [options] src/<folder>/<file>.cpp ...
#
# For each mutant: the file is changed on one line (a comparison flipped, + and - swapped, an
# integer literal one off, && and || swapped, a '!' dropped, true and false swapped, min and max
# swapped), the debug build is brought up to date for the test executable of the file's folder
# (the groups of tests/CMakeLists.txt) and for those named with --tests, the executables run in
# turn with a time limit (under xvfb-run when there is no X display, so that the OpenGL tests run),
# and the file is put back. A mutant is caught when the build of the tests
# or a test fails, or a run times out; it survives when every test passes; it is stillborn when the
# program no longer compiles (the compiler caught it, not a test). The file is restored after every mutant and, by a trap, on any exit or
# interruption, so the tree is never left changed.
#
# Options:
#   --max N        mutants per file, drawn at random from all the file's candidates (default 10;
#                  0 takes every one)
#   --seed S       seed of that draw (default 1): the same seed draws the same mutants
#   --timeout SEC  time limit of one test run (default 900)
#   --filter F     a GoogleTest filter for the runs (default: the test suites of tests/<folder>/,
#                  the folder that mirrors the file's)
#   --all          run every test of the executable instead
#   --tests EXE[:FILTER]
#                  also run test executable EXE (repeatable), with the GoogleTest filter FILTER or,
#                  when FILTER names a folder tests/<folder>, the test suites of that folder; without
#                  FILTER every test of EXE. For a file whose behaviour is tested from elsewhere, e.g.
#                  --tests test_persist:tests/persist for src/elementi/faces.cpp. It runs only when
#                  the tests of the file's folder pass.
#   --since COMMIT draw mutants only on the lines changed since COMMIT (the hunks of
#                  git diff -U0 COMMIT -- FILE, the working tree included)
#   --jobs N       build jobs (default 2)
#   --list         only list the candidate mutants drawn, build and run nothing
#   --out FILE     also write the results, one mutant a line, tab-separated, to FILE
# The debug preset must be configured (cmake --preset debug).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# The OpenGL tests skip themselves without an X display, so that a mutant in the drawing code would
# survive whatever they check: without one, the whole run goes under a virtual display (the tests
# keep the offscreen platform).
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$root/scripts/$(basename "$0")" "$@"
fi

max=10 seed=1 timeout=900 filter="" all=0 jobs=2 listOnly=0 out="" since=""
files=() extraTests=()
while [ $# -gt 0 ]; do
    case "$1" in
    --max) max=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --timeout) timeout=$2; shift 2 ;;
    --filter) filter=$2; shift 2 ;;
    --all) all=1; shift ;;
    --tests) extraTests+=("$2"); shift 2 ;;
    --since) since=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --list) listOnly=1; shift ;;
    --out) out=$2; shift 2 ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "mutate.sh: unknown option $1" >&2; exit 2 ;;
    *) files+=("$1"); shift ;;
    esac
done
[ ${#files[@]} -gt 0 ] || { echo "mutate.sh: name at least one source file under src/" >&2; exit 2; }
if [ -n "$since" ] && ! git rev-parse --quiet --verify "$since^{commit}" >/dev/null; then
    echo "mutate.sh: no commit $since" >&2
    exit 2
fi

build=build/debug
bin=$build/bin
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"

# The test executable of a source file: the group of tests/CMakeLists.txt that holds its folder.
testExecutable() {
    local folder
    folder=$(echo "$1" | sed -n 's|^src/\([^/]*\)/.*|\1|p')
    [ -n "$folder" ] || return 1
    sed -n 's/^quorvel_test_group(\([A-Za-z_0-9]*\) SHARDS [0-9]* \(.*\))$/\1 \2/p' tests/CMakeLists.txt |
        awk -v f="$folder" '{ for (i = 2; i <= NF; ++i) if ($i == f) { print $1; exit } }'
}

# A GoogleTest filter for the suites of the tests in tests/<folder>.
folderSuites() {
    cat tests/"$1"/*_test.cpp 2>/dev/null |
        sed -n 's/^TEST\(_F\|_P\)\{0,1\}(\([A-Za-z_0-9]*\),.*/\2.*/p' | sort -u | paste -sd: -
}

# The lines of a file changed since the commit of --since, separated by commas ("-": every line).
changedLines() {
    if [ -z "$since" ]; then
        echo -
        return
    fi
    git diff -U0 "$since" -- "$1" |
        awk '/^@@ / { k = split(substr($3, 2), a, ","); n = k > 1 ? a[2] : 1
                      for (i = 0; i < n; ++i) print a[1] + i }' | paste -sd, -
}

# The candidate mutants of a file, drawn with the seed, one a line: line, column, length, replacement
# and description, separated by the unit separator (a replacement may be empty).
candidates() {
    python3 - "$1" "$max" "$seed" "$2" <<'PY'
import random, re, sys

path, most, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
changed = None if sys.argv[4] == "-" else {int(n) for n in sys.argv[4].split(",") if n}
lines = open(path, encoding="utf-8", errors="surrogateescape").read().split("\n")

def code_mask(lines):
    """Each line with its comments, string and character literals blanked, so that no mutant is
    planted in them; preprocessor lines are blanked whole."""
    out, block = [], False
    for line in lines:
        if line.lstrip().startswith("#") and not block:
            out.append(" " * len(line))
            continue
        s, i, quote = list(line), 0, None
        while i < len(s):
            c = s[i]
            if block:
                if line.startswith("*/", i):
                    s[i] = s[i + 1] = " "; block = False; i += 2; continue
                s[i] = " "; i += 1; continue
            if quote:
                if c == "\\":
                    s[i] = " "
                    if i + 1 < len(s): s[i + 1] = " "
                    i += 2; continue
                if c == quote: quote = None
                else: s[i] = " "
                i += 1; continue
            if line.startswith("//", i):
                for k in range(i, len(s)): s[k] = " "
                break
            if line.startswith("/*", i):
                s[i] = s[i + 1] = " "; block = True; i += 2; continue
            if c in "\"'":
                # A digit separator (1'000) is no character literal.
                if c == "'" and i > 0 and line[i - 1].isalnum(): i += 1; continue
                quote = c
            i += 1
        out.append("".join(s))
    return out

# (pattern on the masked line, replacement of the matched text, description)
rules = [
    (r"(?<=\s)<(?=\s)", "<=", "< to <="), (r"(?<=\s)<=(?=\s)", "<", "<= to <"),
    (r"(?<=\s)>(?=\s)", ">=", "> to >="), (r"(?<=\s)>=(?=\s)", ">", ">= to >"),
    (r"(?<=\s)==(?=\s)", "!=", "== to !="), (r"(?<=\s)!=(?=\s)", "==", "!= to =="),
    (r"(?<=\s)&&(?=\s)", "||", "&& to ||"), (r"(?<=\s)\|\|(?=\s)", "&&", "|| to &&"),
    (r"(?<=\s)\+(?=\s)", "-", "+ to -"), (r"(?<=\s)-(?=\s)", "+", "- to +"),
    (r"(?<=\s)\+=(?=\s)", "-=", "+= to -="), (r"(?<=\s)-=(?=\s)", "+=", "-= to +="),
    (r"(?<=\s)\*(?=\s)", "/", "* to /"),
    (r"(?<![\w)\]])-(?=[A-Za-z_(])", "", "unary - dropped"),
    (r"!(?![=])(?=[\w(*])", "", "! dropped"),
    (r"\btrue\b", "false", "true to false"), (r"\bfalse\b", "true", "false to true"),
    (r"\bstd::min\b", "std::max", "min to max"), (r"\bstd::max\b", "std::min", "max to min"),
    (r"\+\+", "--", "++ to --"), (r"(?<![-\w])--(?!-)", "++", "-- to ++"),
]
literal = re.compile(r"(?<![\w.])(\d+)(?![\w.'])")

def next_to_text(line, start, end):
    left, right = line[:start].rstrip(), line[end:].lstrip()
    return left.endswith('"') or right.startswith('"')

def declared_size(line, start, end):
    rest = line[end:].lstrip()
    return line[:start].rstrip().endswith("[") and re.match(r"\]\s*(=|;|\{)", rest) is not None

found = []
for n, (orig, masked) in enumerate(zip(lines, code_mask(lines)), start=1):
    if not masked.strip() or masked.strip() in ("{", "}", "};"):
        continue
    if changed is not None and n not in changed:
        continue
    for pattern, replacement, what in rules:
        for m in re.finditer(pattern, masked):
            if what == "+ to -" and next_to_text(orig, m.start(), m.end()):
                continue  # joins texts: the other sign would not compile
            found.append((n, m.start(), m.end() - m.start(), replacement, what))
    for m in literal.finditer(masked):
        if declared_size(masked, m.start(), m.end()):
            continue  # an array's size: one more or less is the same program
        value = int(m.group(1))
        for other in (value + 1, value - 1):
            if other >= 0:
                found.append((n, m.start(), m.end() - m.start(), str(other), f"{value} to {other}"))

random.Random(seed).shuffle(found)
if most > 0:
    found = found[:most]
found.sort()
for n, col, length, replacement, what in found:
    print("\x1f".join((str(n), str(col), str(length), replacement, what)))
PY
}

# Writes mutant (line, column, length, replacement) of the original into the file.
plant() {
    python3 - "$1" "$2" "$3" "$4" "$5" "$6" <<'PY'
import sys
original, target, n, col, length, replacement = sys.argv[1:]
n, col, length = int(n), int(col), int(length)
lines = open(original, encoding="utf-8", errors="surrogateescape").read().split("\n")
line = lines[n - 1]
lines[n - 1] = line[:col] + replacement + line[col + length:]
open(target, "w", encoding="utf-8", errors="surrogateescape").write("\n".join(lines))
PY
}

saved=$(mktemp -d /tmp/quorvel-mutate.XXXXXX)
current=""
restore() {
    if [ -n "$current" ] && [ -f "$saved/original" ]; then
        # A fresh time stamp: the build must see the file changed again and rebuild it, or the
        # objects of the mutant would stay in the build for the next file's mutants.
        cp "$saved/original" "$current"
        touch "$current"
        current=""
    fi
}
trap 'restore; rm -rf "$saved"' EXIT
trap 'exit 130' INT TERM HUP

# The runs of --tests, one a line: executable and filter, separated by a tab.
extraRuns=()
for t in "${extraTests[@]}"; do
    tExe=${t%%:*} tFilter=""
    [ "$tExe" = "$t" ] || tFilter=${t#*:}
    case "$tFilter" in
    tests/*)
        tFolder=${tFilter#tests/}
        tFolder=${tFolder%/}
        tFilter=$(folderSuites "$tFolder")
        [ -n "$tFilter" ] || { echo "mutate.sh: no tests in tests/$tFolder" >&2; exit 2; }
        ;;
    esac
    grep -q "^quorvel_test_group($tExe " tests/CMakeLists.txt ||
        { echo "mutate.sh: no test executable $tExe" >&2; exit 2; }
    extraRuns+=("$tExe	$tFilter")
done

planted=0 caught=0 stillborn=0
survivors=() usedExes=()
[ -z "$out" ] || : >"$out"
for file in "${files[@]}"; do
    file=${file#./}
    [ -f "$file" ] || { echo "mutate.sh: no file $file" >&2; exit 2; }
    exe=$(testExecutable "$file") || true
    [ -n "$exe" ] || { echo "mutate.sh: no test executable holds the tests of $file" >&2; exit 2; }
    lines=$(changedLines "$file")
    mapfile -t mutants < <(candidates "$file" "$lines")
    runFilter=$filter
    [ -n "$runFilter" ] || [ "$all" = 1 ] ||
        runFilter=$(folderSuites "$(echo "$file" | sed -n 's|^src/\([^/]*\)/.*|\1|p')")
    runs=("$exe	$runFilter" "${extraRuns[@]}")
    exes=()
    for r in "${runs[@]}"; do exes+=("${r%%	*}"); done
    usedExes+=("${exes[@]}")
    extraNames=""
    [ ${#extraRuns[@]} -eq 0 ] || extraNames=" then $(printf '%s\n' "${exes[@]:1}" | paste -sd' ' -)"
    echo "== $file: ${#mutants[@]} mutants${since:+ on the lines changed since $since}," \
        "tests: $exe${runFilter:+ (the suites of its folder)}$extraNames"
    for m in "${mutants[@]}"; do
        IFS=$'\x1f' read -r line col length replacement what <<<"$m"
        where="$file:$line"
        original=$(sed -n "${line}p" "$file")
        if [ "$listOnly" = 1 ]; then
            printf '%s\t%s\t%s\n' "$where" "$what" "$(echo "$original" | sed 's/^ *//')"
            continue
        fi
        cp -p "$file" "$saved/original"
        current=$file
        plant "$saved/original" "$file" "$line" "$col" "$length" "$replacement"
        planted=$((planted + 1))
        mutated=$(sed -n "${line}p" "$file" | sed 's/^ *//')
        if ! cmake --build --preset debug --parallel "$jobs" --target quorvel_engine >"$saved/build.log" 2>&1; then
            verdict=stillborn
            stillborn=$((stillborn + 1))
        elif ! cmake --build --preset debug --parallel "$jobs" --target "${exes[@]}" >>"$saved/build.log" 2>&1; then
            verdict=caught
            caught=$((caught + 1))
        else
            verdict=SURVIVED
            for r in "${runs[@]}"; do
                runExe=${r%%	*} runWith=${r#*	}
                args=(--gtest_brief=1)
                [ -z "$runWith" ] || args+=("--gtest_filter=$runWith")
                set +e
                timeout -k 10 "$timeout" "$bin/$runExe" "${args[@]}" >"$saved/run.log" 2>&1
                rc=$?
                set -e
                [ $rc -eq 0 ] || break
            done
            if [ $rc -eq 0 ]; then
                survivors+=("$where	$what	$mutated")
            else
                verdict=caught
                [ $rc -ne 124 ] && [ $rc -ne 137 ] || verdict="caught (time-out)"
                [ "$runExe" = "$exe" ] || verdict="$verdict by $runExe"
                caught=$((caught + 1))
            fi
        fi
        restore
        printf '%-18s %s  %s: %s\n' "$verdict" "$where" "$what" "$mutated"
        [ -z "$out" ] || printf '%s\t%s\t%s\t%s\n' "$verdict" "$where" "$what" "$mutated" >>"$out"
    done
done
[ "$listOnly" = 1 ] && exit 0

# The build back in step with the restored sources: the library and the test executables run.
mapfile -t usedExes < <(printf '%s\n' "${usedExes[@]}" | sort -u)
cmake --build --preset debug --parallel "$jobs" --target quorvel_engine "${usedExes[@]}" >/dev/null 2>&1 || true

echo
echo "planted $planted, caught $caught, stillborn (did not compile) $stillborn, survived ${#survivors[@]}"
if [ ${#survivors[@]} -gt 0 ]; then
    echo "survivors (no test noticed them):"
    printf '  %s\n' "${survivors[@]}"
fi
