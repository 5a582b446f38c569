# SPDX-License-Identifier: MIT
# Quick start: `make run` builds and starts the program with the bundled data,
# `make test` builds with the sanitizers and runs every test.
BUILD      ?= build
TESTBUILD  ?= build-test
BENCHBUILD ?= build-bench
FUZZBUILD  ?= build-fuzz
CHECKBUILD ?= build-check
WEBBUILD   ?= build-web
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
ARGS       ?=
CTEST_ARGS ?=
V          ?= 0
PREFIX     ?= /usr/local

BUILD_PKGS := cmake ninja-build g++ pkg-config libncurses-dev
TEST_PKGS  := $(BUILD_PKGS) libgtest-dev tmux
BENCH_PKGS := $(BUILD_PKGS) libbenchmark-dev
FUZZ_PKGS  := $(BUILD_PKGS) clang libclang-rt-14-dev
CHECK_PKGS := $(TEST_PKGS) clang
# The web build: Emscripten (its JS optimiser needs Debian's acorn modules)
# and the font the site ships.
WEB_PKGS   := $(BUILD_PKGS) emscripten node-acorn fonts-dejavu-core python3
WEB_ENV    := NODE_PATH=/usr/share/nodejs
# debian/control's Build-Depends, the packaging tools, and what the check uses.
DEB_PKGS   := $(BUILD_PKGS) libgtest-dev dpkg-dev debhelper fakeroot lintian tmux

.PHONY: all run web serve-web bench-web test check-builds bench fuzz deps clean install uninstall deb

all: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVARIN_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@tools/deps.sh $(BUILD_PKGS)

run: all
	$(BUILD)/zelvarin $(ARGS)

# The site in $(WEBBUILD)/site: the program compiled to WebAssembly, with
# the data files sealed by the native build.
web:
	@tools/deps.sh $(WEB_PKGS)
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVARIN_TESTS=OFF $(if $(filter 1,$(V)),,>/dev/null)
	@V=$(V) tools/quiet.sh build cmake --build $(BUILD) -j $(JOBS) --target data
	@test -f $(WEBBUILD)/build.ninja || $(WEB_ENV) emcmake cmake -S . -B $(WEBBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVARIN_TESTS=OFF -DZELVARIN_SEALED_DIR=$(abspath $(BUILD)) $(if $(filter 1,$(V)),,>/dev/null)
	@$(WEB_ENV) V=$(V) tools/quiet.sh build cmake --build $(WEBBUILD) -j $(JOBS)
	@echo "The site is in $(WEBBUILD)/site"

# The web build's figures (first screen, key to frame, size) on this machine.
bench-web: web all
	@tools/deps.sh chromium tmux
	cd web/tests && npm ci --no-audit --no-fund --loglevel=error
	node web/tests/bench.mjs $(WEBBUILD)/site $(BUILD)/zelvarin

serve-web: web
	@python3 tools/serve-web.py $(WEBBUILD)/site

# Quiet: the progress on one line, then the summary and any failure; V=1
# shows everything. With the unit and terminal tests go the browser tests of
# the web build: the site, the system's Chromium, and the driver from
# web/tests' lock file.
test: web
	@tools/deps.sh $(TEST_PKGS) chromium
	@command -v npm >/dev/null || tools/deps.sh nodejs npm
	@cd web/tests && npm ci --no-audit --no-fund --loglevel=error $(if $(filter 1,$(V)),,>/dev/null)
	@test -f $(TESTBUILD)/build.ninja || cmake -S . -B $(TESTBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELVARIN_SANITIZE=ON -DZELVARIN_TESTS=ON $(if $(filter 1,$(V)),,>/dev/null)
	@cmake $(TESTBUILD) -DZELVARIN_WEB_SITE=$(abspath $(WEBBUILD))/site >/dev/null
	@V=$(V) tools/quiet.sh build cmake --build $(TESTBUILD) -j $(JOBS)
	@cd $(TESTBUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 V=$(V) $(CURDIR)/tools/quiet.sh test ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# The unit tests of three more builds: warnings as errors (shadowed names
# included) with gcc and with clang, and the plain code in place of SSE2.
check-builds:
	@tools/deps.sh $(CHECK_PKGS)
	@for v in gcc:c++: clang:clang++: nosimd:c++:-DZELVARIN_NO_SIMD=ON; do \
	  name=$${v%%:*}; rest=$${v#*:}; cxx=$${rest%%:*}; extra=$${rest#*:}; dir=$(CHECKBUILD)-$$name; \
	  echo "== $$name"; \
	  test -f $$dir/build.ninja || CXX=$$cxx cmake -S . -B $$dir -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	    -DZELVARIN_TESTS=ON -DZELVARIN_STRICT=ON $$extra >/dev/null || exit 1; \
	  cmake --build $$dir -j $(JOBS) >/dev/null || { cmake --build $$dir -j 1 2>&1 | grep -m 20 -E 'error|warning'; exit 1; }; \
	  (cd $$dir && ctest -j $(JOBS) -LE 'e2e|install' $(CTEST_ARGS) | tail -n 3) || exit 1; \
	done

bench:
	@tools/deps.sh $(BENCH_PKGS)
	@test -f $(BENCHBUILD)/build.ninja || cmake -S . -B $(BENCHBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVARIN_TESTS=OFF -DZELVARIN_BENCH=ON
	cmake --build $(BENCHBUILD) -j $(JOBS)
	@for b in $(BENCHBUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

fuzz:
	@tools/deps.sh $(FUZZ_PKGS)
	@test -f $(FUZZBUILD)/build.ninja || CXX=clang++ cmake -S . -B $(FUZZBUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVARIN_TESTS=OFF -DZELVARIN_FUZZ=ON
	cmake --build $(FUZZBUILD) -j $(JOBS)
	tools/run-fuzz.sh $(FUZZBUILD)/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(TESTBUILD) $(WEBBUILD) $(BENCHBUILD) $(FUZZBUILD) $(CHECKBUILD)-*

# `make install` puts the program, stripped, under $(PREFIX) (default
# /usr/local; DESTDIR stages it); `make uninstall` (same DESTDIR) removes what
# the last install listed and the directories it made, once they are empty.
install: all
	@cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "Nothing to uninstall: $(BUILD)/install_manifest.txt is missing" >&2; exit 1; }
	@while IFS= read -r f || [ -n "$$f" ]; do f="$(DESTDIR)$$f"; [ -e "$$f" ] || [ -L "$$f" ] || continue; echo "Removing $$f"; rm -f -- "$$f"; done < $(BUILD)/install_manifest.txt
	@if [ -f $(BUILD)/install_made_dirs.txt ]; then \
	  while IFS= read -r d; do [ -n "$$d" ] && rmdir -- "$$d" 2>/dev/null && echo "Removing $$d/"; done < $(BUILD)/install_made_dirs.txt; \
	  rm -f $(BUILD)/install_made_dirs.txt; \
	fi; true

# `make deb` builds the Debian package from debian/ twice, in two places,
# and requires identical results; the packages land in $(BUILD)/packages and
# are checked (lintian, an install into a throwaway root, a start, removal).
deb:
	@tools/deps.sh $(DEB_PKGS)
	packaging/make_deb.sh $(BUILD)/packages $(JOBS)
