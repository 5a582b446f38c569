# SPDX-License-Identifier: MIT
# Quick start: `make run` builds and starts the program with the bundled data,
# `make test` builds with the sanitizers and runs every test.
BUILD      ?= build
TESTBUILD  ?= build-test
BENCHBUILD ?= build-bench
FUZZBUILD  ?= build-fuzz
CHECKBUILD ?= build-check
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
# debian/control's Build-Depends, the packaging tools, and what the check uses.
DEB_PKGS   := $(BUILD_PKGS) libgtest-dev dpkg-dev debhelper fakeroot lintian tmux

.PHONY: all run test check-builds bench fuzz deps clean install uninstall deb

all: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVARIN_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@tools/deps.sh $(BUILD_PKGS)

run: all
	$(BUILD)/zelvarin $(ARGS)

# Quiet: the progress on one line, then the summary and any failure; V=1
# shows everything.
test:
	@tools/deps.sh $(TEST_PKGS)
	@test -f $(TESTBUILD)/build.ninja || cmake -S . -B $(TESTBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELVARIN_SANITIZE=ON -DZELVARIN_TESTS=ON $(if $(filter 1,$(V)),,>/dev/null)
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
	rm -rf $(BUILD) $(TESTBUILD) $(BENCHBUILD) $(FUZZBUILD) $(CHECKBUILD)-*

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
