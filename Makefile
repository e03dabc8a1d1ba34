# Orvel: `make run` to start a session, `make test` to build and run every test.
# Two trees (CI builds only build-test/, so it compiles the code once):
# - build/ is optimized (the orvel you run and the benchmarks), built with the
#   system compiler (g++) at -O2.
# - build-test/ runs every test. It is built with clang and lld,
#   AddressSanitizer and UndefinedBehaviorSanitizer on every file, the engine at
#   -O1 and the tests at -O0, each library and test folder compiled in batches
#   of files (unity builds) and GoogleTest's header precompiled once
#   (cmake/orvel.cmake). It is configured afresh when this file changes, so a
#   tree made with other settings (another compiler) takes these; objects whose
#   commands stay the same are not compiled again.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_COMMON = -G Ninja -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache

.PHONY: deps build run test bench fuzz fuzz-merge clean

deps:
	@scripts/install-deps

build/build.ninja:
	cmake -S . -B build $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DORVEL_TESTS=OFF

build: deps build/build.ninja
	cmake --build build -j $(JOBS)

run: build
	build/orvel

TEST_CMAKE = -DCMAKE_CXX_COMPILER=clang++ -DORVEL_LINKER=lld -DCMAKE_BUILD_TYPE=Debug \
	-DORVEL_SANITIZE=ON -DORVEL_UNITY=ON -DORVEL_TESTS=ON

build-test/build.ninja: Makefile
	rm -f build-test/CMakeCache.txt
	cmake -S . -B build-test $(CMAKE_COMMON) $(TEST_CMAKE)

test: deps build-test/build.ninja
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

# Fuzzing (fuzz/README.md): build-fuzz/ is the test tree's compiler and
# sanitizers with libFuzzer's coverage on every file. `make fuzz` runs every
# target (or FUZZ_TARGETS) for FUZZ_TIME seconds, all at once, FUZZ_JOBS
# processes each; new inputs go to build-fuzz/corpus/, findings to
# build-fuzz/findings/; FUZZ_FLAGS adds libFuzzer flags. `make fuzz-merge`
# adds to fuzz/corpus/ the inputs of build-fuzz/corpus/ that reach code
# (edges, not hit counts, so that the corpus stays small) the committed
# corpus does not, leaving out those that run past 5 s (Break comes at 2 s);
# run it when no fuzzer is writing build-fuzz/corpus/.
FUZZ_TIME ?= 600
FUZZ_JOBS ?= 1
FUZZ_TARGETS ?= dta dofile expr insheet xml bcal regex dictionary helpfiles sumfile resource tllex tlexpr tlcompile xpt xlsx mlib tlvalue
FUZZ_FLAGS ?=
FUZZ_CMAKE = -DCMAKE_CXX_COMPILER=clang++ -DORVEL_LINKER=lld -DCMAKE_BUILD_TYPE=Debug \
	-DORVEL_SANITIZE=ON -DORVEL_FUZZ=ON -DORVEL_UNITY=ON -DORVEL_TESTS=OFF

build-fuzz/build.ninja: Makefile
	rm -f build-fuzz/CMakeCache.txt
	cmake -S . -B build-fuzz $(CMAKE_COMMON) $(FUZZ_CMAKE)

fuzz: deps build-fuzz/build.ninja
	cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	FUZZ_FLAGS="$(FUZZ_FLAGS)" fuzz/run-fuzz build-fuzz $(FUZZ_TIME) $(FUZZ_JOBS) $(FUZZ_TARGETS)

fuzz-merge: deps build-fuzz/build.ninja
	cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	for t in $(FUZZ_TARGETS); do \
	  build-fuzz/fuzz_$$t -merge=1 -use_counters=0 -timeout=5 -rss_limit_mb=2048 \
	    fuzz/corpus/$$t build-fuzz/corpus/$$t || exit 1; \
	done

bench: deps
	cmake -S . -B build $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DORVEL_BENCH=ON
	cmake --build build -j $(JOBS)
	bench/run-all build

clean:
	rm -rf build build-test build-fuzz
