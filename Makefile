# Thin front end over CMake. `make run` builds and shows the bundled example,
# `make test` builds everything and runs every test.
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
BUILD  ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNODVAREL_WERROR=ON
XVFB   := xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp"

.PHONY: all deps run-deps configure build test unit-tests run clean sanitize-tests fuzz-run valgrind-checks windows windows-run bench \
	package package-tests package-windows

all: build

deps:
	@tools/install-deps.sh test

run-deps:
	@tools/install-deps.sh run

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Every test of the main build, under a private X server for the window tests.
unit-tests: build
	$(XVFB) ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same tests built with AddressSanitizer and UBSan, in their own build
# directory; the first report ends the test that caused it.
ASAN_BUILD ?= build-asan
SANITIZER_ENV := ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:allocator_may_return_null=1:print_stacktrace=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0

sanitize-tests: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DNODVAREL_WERROR=ON -DNODVAREL_SANITIZE=ON -DNODVAREL_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	env $(SANITIZER_ENV) $(XVFB) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Bounded libFuzzer runs over the matrix file, GML files and edge lists, in a
# clang build of its own.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

fuzz-run: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNODVAREL_FUZZ=ON -DNODVAREL_TESTS=OFF -DNODVAREL_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target topology-fuzzer gml-fuzzer edges-fuzzer
	tests/fuzz/run-fuzzer.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)
	tests/fuzz/run-fuzzer.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) gml
	tests/fuzz/run-fuzzer.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) edges

# valgrind memcheck over the computation phase and the snapshot tool of the main build.
valgrind-checks: build
	tools/valgrind-checks.sh $(BUILD)

test: unit-tests sanitize-tests valgrind-checks fuzz-run windows windows-run package-tests package-windows

# The Windows program, cross-compiled with MinGW-w64 and checked without
# running it: build-windows/nodvarel.exe, and the network tests as .exe files.
# Any warning fails, from CMake, the compilers, windres or the linker.
WINDOWS_BUILD ?= build-windows
WINDOWS_FLAGS ?= -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	-DCMAKE_BUILD_TYPE=Release -DNODVAREL_WERROR=ON -DNODVAREL_BENCH=OFF

windows: deps
	@mkdir -p $(WINDOWS_BUILD)
	@cmake --no-warn-unused-cli -S . -B $(WINDOWS_BUILD) $(WINDOWS_FLAGS) >$(WINDOWS_BUILD)/configure.log 2>&1; \
	  status=$$?; cat $(WINDOWS_BUILD)/configure.log; [ $$status -eq 0 ]
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS) >$(WINDOWS_BUILD)/build.log 2>&1; \
	  status=$$?; cat $(WINDOWS_BUILD)/build.log; [ $$status -eq 0 ]
	@! grep -n -E 'warning:|CMake Warning' $(WINDOWS_BUILD)/configure.log $(WINDOWS_BUILD)/build.log
	tools/check-windows-exe.sh $(WINDOWS_BUILD)/nodvarel.exe $$(find $(WINDOWS_BUILD)/tests -name '*.exe' | sort)

# The Windows programs run under Wine in a private X server, as on a Windows
# machine: every test program's tests, then nodvarel.exe in a scratch
# directory, its window, reports and exit code checked against this build
# (tests/windows/run-under-wine.sh). The Wine prefix is kept in
# $(WINDOWS_BUILD)/wine-prefix for the next run.
windows-run: build windows
	$(XVFB) tests/windows/run-under-wine.sh $(BUILD) $(WINDOWS_BUILD)

# Benchmarks, not part of make test: a Release build of their own, then
# nodvarel-bench (medians of five repetitions), the start-up time under Xvfb,
# the snapshot tool as a whole process and the study tool against networkx
# (bench/study.sh), each next to its baseline.
BENCH_BUILD ?= build-bench

bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DNODVAREL_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target nodvarel-bench nodvarel nodvarel-snapshot first-frame-probe minimal-window \
	  nodvarel-study nodvarel-study-bench nodvarel-study-memory-bench
	$(BENCH_BUILD)/bench/nodvarel-bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	bench/startup.sh $(BENCH_BUILD) 20
	bench/snapshot.sh $(BENCH_BUILD)
	bench/study.sh $(BENCH_BUILD)
	$(BENCH_BUILD)/bench/nodvarel-study-memory-bench

# The Debian package, build-package/nodvarel_<version>_<arch>.deb: a Release
# build of its own with Debian's build flags (-O2, stack protector,
# _FORTIFY_SOURCE, RELRO and BIND_NOW), stripped and packed by CPack.
PACKAGE_BUILD ?= build-package
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
PACKAGE_FLAGS = -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE=-DNDEBUG -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
	"-DCMAKE_C_FLAGS=$$($(DEB_FLAGS) CFLAGS) $$($(DEB_FLAGS) CPPFLAGS)" \
	"-DCMAKE_CXX_FLAGS=$$($(DEB_FLAGS) CXXFLAGS) $$($(DEB_FLAGS) CPPFLAGS)" \
	"-DCMAKE_EXE_LINKER_FLAGS=$$($(DEB_FLAGS) LDFLAGS)" \
	-DNODVAREL_WERROR=ON -DNODVAREL_TESTS=OFF -DNODVAREL_BENCH=OFF -DNODVAREL_INSTALL_TESTS=ON

package: deps
	cmake -S . -B $(PACKAGE_BUILD) $(PACKAGE_FLAGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

# The install into a staging directory, run from there (the window under a
# private X server), and the package installed with apt-get, run and removed.
package-tests: package
	$(XVFB) ctest --test-dir $(PACKAGE_BUILD) --output-on-failure

# The Windows zip, build-windows/nodvarel_<version>_win64.zip: nodvarel.exe,
# the examples and a short README, checked against what it must hold.
package-windows: windows
	cd $(WINDOWS_BUILD) && cpack -G ZIP
	packaging/tests/windows_zip_test.sh $(WINDOWS_BUILD) examples

# The program alone, in a build of its own without tests or benchmarks, so
# that a first `make run` compiles only the programs: nodvarel,
# nodvarel-snapshot for a machine without a display, and nodvarel-study
# for the README's examples.
RUN_BUILD ?= build-run

run: run-deps
	cmake -S . -B $(RUN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNODVAREL_TESTS=OFF -DNODVAREL_BENCH=OFF
	cmake --build $(RUN_BUILD) -j $(JOBS) --target nodvarel nodvarel-snapshot nodvarel-study
	@tools/run-example.sh $(RUN_BUILD)

clean:
	rm -rf build build-*
