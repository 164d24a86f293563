# Thin front end over CMake. `make run` builds and shows the bundled example,
# `make test` builds everything and runs every test.
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
BUILD  ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNODVAREL_WERROR=ON
XVFB   := xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp"

.PHONY: all deps configure build test unit-tests run clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Every test of the main build, under a private X server for the window tests.
unit-tests: build
	$(XVFB) ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test: unit-tests

run: build
	@tools/run-example.sh $(BUILD)

clean:
	rm -rf build build-*
