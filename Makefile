# Orvel: `make run` to start a session, `make test` to build and run every
# test; ./run and ./test do the same without make. The build trees and their
# flags are defined once, in scripts/configure, which both paths go through
# (scripts/build installs what is missing, configures and builds a tree):
# - build/ is optimized (the orvel you run and the benchmarks), built with the
#   system compiler (g++) at -O2, file by file.
# - build-test/ runs every test (clang, lld and the sanitizers, the engine and
#   the tests at -O0 with line tables, the fuzz targets in one executable that
#   replays their corpora). `make test` (and CI, which runs it) builds both
#   trees, so that what users build is what the tests check, and runs the
#   transcripts and a few desktop sessions through build/'s programs too.
#   Every test runs in a home of its own, sealed from the user's
#   preferences, profiles and settings.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
export JOBS

.PHONY: deps build run test soak bus-typing bench fuzz fuzz-merge clean

deps:
	@scripts/install-deps

build:
	scripts/build build

run:
	./run

test:
	./test

# The soak (tests/gui/soak/run-soak): the desktop program in one scripted
# session of about SOAK_MINUTES minutes (5,300 commands, 200 Properties
# edits, 100 rounds of Data Editor edits, scripts, imports, fits, saves,
# Viewer tabs, exported graphs, modal panels and dialogs, Break of a
# running command and of a read from a FIFO, commands that run longer than
# a request may wait, D-Bus requests every 100 ms, some with pages of
# output or a do-file changed on disk), every command, effect, window and
# request checked against what was done, the requests counted sent, ran
# and answered busy, each answer held to what the request did.
# Two such sessions run side by side, their reports printed when both end:
# the test tree's, which must end without a crash, a sanitizer error or a
# leak, and the optimized tree's, whose resident memory at the end must lie
# within 5 % of the first minute's. `make test` runs a short one of two
# rounds (gui/soak).
# The test tree's resident memory is the sanitizer's as much as the
# program's, and its own books grow with a long session while the
# program's memory does not: it keeps freed blocks in a quarantine (256 MB
# unless told; 16 MB here, full within the first minute, still catches a
# block used right after it was freed); it keeps the stack of every
# allocation and free once, and its fast unwinder, walking frame pointers
# that the system's libraries do not keep, makes nearly every stack a new
# one (some 27,000 a minute; the full unwinder's stacks repeat, but it
# runs the session at less than half the speed); and its pools of each
# block size grow to the most that size was ever asked for. So that
# session reports its memory and the optimized one bounds it.
SOAK_MINUTES ?= 30
SOAK_ASAN_OPTIONS ?= quarantine_size_mb=16

# The bus-request race session (tests/gui/dbus/run-typing): BUS_ROUNDS
# rounds of typed lines while another process sends DoCommand requests
# (ctest runs a hundred).
BUS_ROUNDS ?= 300

bus-typing:
	scripts/build build-test
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/gui/lsan.supp tests/gui/dbus/run-typing build-test/orvel-gui $(BUS_ROUNDS)

soak:
	scripts/build build-test
	scripts/build build
	@ASAN_OPTIONS=$(SOAK_ASAN_OPTIONS) LSAN_OPTIONS=suppressions=$(CURDIR)/tests/gui/lsan.supp \
	  SOAK_GROWTH=none tests/gui/soak/run-soak build-test/orvel-gui $(SOAK_MINUTES) \
	  > build-test/soak.out 2>&1 & sanitized=$$!; \
	tests/gui/soak/run-soak build/orvel-gui $(SOAK_MINUTES) > build/soak.out 2>&1; optimized=$$?; \
	wait $$sanitized; sanitized=$$?; \
	sed 's/^/build-test: /' build-test/soak.out; sed 's/^/build: /' build/soak.out; \
	[ $$sanitized = 0 ] && [ $$optimized = 0 ]

# Fuzzing (fuzz/README.md): build-fuzz/ is the test tree's compiler and
# sanitizers with libFuzzer's coverage on every file, the engine at -O1, one
# executable per target (only `make fuzz` builds them). `make fuzz` runs every
# target fuzz/CMakeLists.txt registers (the list the configured tree writes
# to build-fuzz/fuzz-targets), or those FUZZ_TARGETS names, for FUZZ_TIME
# seconds, all at once, FUZZ_JOBS processes each; new inputs go to
# build-fuzz/corpus/, findings to build-fuzz/findings/; FUZZ_FLAGS adds
# libFuzzer flags. `make fuzz-merge` adds to fuzz/corpus/ the inputs of
# build-fuzz/corpus/ that reach code (edges, not hit counts, so that the
# corpus stays small) the committed corpus does not, leaving out those that
# run past 5 s (Break comes at 2 s); run it when no fuzzer is writing
# build-fuzz/corpus/.
FUZZ_TIME ?= 600
FUZZ_JOBS ?= 1
FUZZ_TARGETS ?=
FUZZ_FLAGS ?=

# The targets to run: FUZZ_TARGETS, or every registered one (configuring
# build-fuzz/ first writes the list).
fuzz_targets = scripts/install-deps && scripts/configure build-fuzz >/dev/null && \
  t="$(FUZZ_TARGETS)" && t=$${t:-$$(cat build-fuzz/fuzz-targets)}

fuzz:
	@$(fuzz_targets) && \
	scripts/build build-fuzz --target $$(printf 'fuzz_%s ' $$t) && \
	FUZZ_FLAGS="$(FUZZ_FLAGS)" fuzz/run-fuzz build-fuzz $(FUZZ_TIME) $(FUZZ_JOBS) $$t

fuzz-merge:
	@$(fuzz_targets) && \
	scripts/build build-fuzz --target $$(printf 'fuzz_%s ' $$t) && \
	for n in $$t; do \
	  ASAN_OPTIONS=detect_leaks=0 build-fuzz/fuzz_$$n -merge=1 -use_counters=0 -detect_leaks=0 -timeout=5 -rss_limit_mb=2048 \
	    fuzz/corpus/$$n build-fuzz/corpus/$$n || exit 1; \
	done

# The benchmarks (bench/): build/ with the benchmarks, and the Python
# packages they compare against.
bench:
	scripts/build bench
	bench/run-all build

clean:
	rm -rf build build-test build-fuzz
