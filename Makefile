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

.PHONY: deps build run test bench clean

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

bench: deps
	cmake -S . -B build $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DORVEL_BENCH=ON
	cmake --build build -j $(JOBS)
	bench/run-all build

clean:
	rm -rf build build-test
