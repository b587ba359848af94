# Entry points. Each target installs missing system packages first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps deps-run deps-package run build test test-windows windows bench budget fuzz format package reproducible lint

# Everything the developer targets need; deps-run only what building and
# running the window needs, deps-package that and what the .deb needs.
deps:
	@tools/install-deps.sh
deps-run:
	@tools/install-deps.sh run
deps-package:
	@tools/install-deps.sh package

# Configures every time (a configure that failed is retried; a cached one
# takes seconds) and builds the program alone.
build: deps-run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMF_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS) --target monformulaire

# Starts the window in RUN_DIR, where its three files are read and written;
# without a display it says how to use a virtual one, and what to install
# for it when that is missing.
RUN_DIR ?= $(BUILD)/run
run: build
	@mkdir -p $(RUN_DIR)
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
	  echo "Working directory: $(RUN_DIR)"; cd $(RUN_DIR) && $(abspath $(BUILD))/bin/monformulaire; \
	else echo "No display found: run it under a virtual display, e.g." \
	  "cd $(RUN_DIR) && xvfb-run -a $(abspath $(BUILD))/bin/monformulaire"; \
	  command -v xvfb-run >/dev/null && command -v xauth >/dev/null || \
	    echo "xvfb-run needs the packages xvfb and xauth: apt-get install xvfb xauth"; fi

# A .deb of the hardened release build, in $(BUILD)/package, and its checks:
# the programs' protections, then the package built and lintian run on it.
package: deps-package
	cmake -S . -B $(BUILD)/package -DCMAKE_BUILD_TYPE=Release -DMF_BUILD_TESTS=OFF \
	  -DMF_CHECK_PACKAGE=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)/package -j$(JOBS)
	SOURCE_DATE_EPOCH=$${SOURCE_DATE_EPOCH:-$$(git log -1 --format=%ct 2>/dev/null || date +%s)} \
	  ctest --test-dir $(BUILD)/package --output-on-failure

# Two fresh clones of the current commit, each built with make package (and
# make windows when Qt for Windows is found) as a user would: the .deb, the
# Windows zip and the MSI must be the same bytes; diffoscope shows what differs.
reproducible: deps
	JOBS=$(JOBS) tools/check-reproducible.sh $(BUILD)/reproducible

# Tests run under AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors.
test: deps
	cmake -S . -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=Debug -DMF_SANITIZE=ON -DMF_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)/asan -j$(JOBS)
	ctest --test-dir $(BUILD)/asan --output-on-failure -j$(JOBS)

# The libraries, tools and test suites cross-built for Windows with mingw-w64
# and run under Wine, headless; the window's suite and an end-to-end run of
# the program too when Qt for Windows is in the cache (make windows builds it).
test-windows: deps
	JOBS=$(JOBS) tools/windows/test.sh $(BUILD)/windows

# The program for Windows, ready to copy: dist/monformulaire-win64/ and its
# zip. Builds Qt for Windows first if the cache lacks it (about half an hour).
windows: deps
	JOBS=$(JOBS) tools/windows/build-qt.sh
	JOBS=$(JOBS) tools/windows/package.sh $(BUILD)/windows/app dist

bench: deps
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DMF_BUILD_TESTS=OFF -DMF_BUILD_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)/release -j$(JOBS)
	@set -e; for b in $(BUILD)/release/bin/*_bench; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; "$$b" || { echo "$$b failed"; exit 1; }; done

# The reader's budget at its smallest size, from the release build: fails
# when a hostile family's heap or time per byte of file passes its bound.
budget: deps
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DMF_BUILD_TESTS=OFF -DMF_BUILD_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)/release -j$(JOBS) --target xml_reader_budget_bench
	$(BUILD)/release/bin/xml_reader_budget_bench --smallest

# Fuzz targets, built with clang and libFuzzer, each run for FUZZ_SECONDS from
# its seed corpus. A crash, a timeout or a leak stops the run with an error;
# the input that caused it is kept in $(BUILD)/fuzz/artifacts.
# Each folder fuzz/<name>/ builds <name>_fuzzer, seeded from fuzz/corpus/<name>.
FUZZ_SECONDS ?= 60
FUZZERS := $(sort $(notdir $(patsubst %/CMakeLists.txt,%,$(wildcard fuzz/*/CMakeLists.txt))))
fuzz: deps
	CXX=clang++ cmake -S . -B $(BUILD)/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMF_BUILD_TESTS=OFF -DMF_BUILD_APP=OFF -DMF_BUILD_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)/fuzz -j$(JOBS) --target $(addsuffix _fuzzer,$(FUZZERS))
	@set -e; mkdir -p $(BUILD)/fuzz/artifacts; for name in $(FUZZERS); do \
	  echo "== $${name}_fuzzer"; mkdir -p $(BUILD)/fuzz/corpus-$$name; \
	  $(BUILD)/fuzz/bin/$${name}_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -artifact_prefix=$(BUILD)/fuzz/artifacts/$$name- $(BUILD)/fuzz/corpus-$$name fuzz/corpus/$$name \
	  || { echo "$${name}_fuzzer failed; its input is in $(BUILD)/fuzz/artifacts"; exit 1; }; \
	done

# Static analysis: clang-tidy (.clang-tidy) and cppcheck over the compile
# database of build/lint; any finding fails.
lint: deps
	JOBS=$(JOBS) tools/lint.sh $(BUILD)/lint

format:
	find base grid csv xml app tests bench fuzz tools \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 clang-format -i
