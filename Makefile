# Orvel: `make run` to start a session, `make test` to build and run every test.
# Two trees: build/ is optimized (the orvel you run and the benchmarks);
# build-test/ carries AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test, so CI compiles the code once.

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

build-test/build.ninja:
	cmake -S . -B build-test $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DORVEL_SANITIZE=ON -DORVEL_TESTS=ON

test: deps build-test/build.ninja
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DORVEL_BENCH=ON
	cmake --build build -j $(JOBS)
	bench/run-all build

clean:
	rm -rf build build-test
