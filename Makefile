SHELL := /bin/bash
# The two commands: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
# ccache, where installed, makes rebuilds in a fresh clone cheap.
CCACHE := $(shell command -v ccache 2>/dev/null)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

.PHONY: run test bench fuzz sanitize deps build clean install package screenshots

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/quillane

# Printing tests need the CUPS sandbox; it starts when we may (root or sudo).
test: build
	@scripts/print-sandbox start >/dev/null 2>&1 || echo "test: print sandbox not started; printing tests will be skipped"
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@scripts/install-deps --bench || echo "bench: benchmark peers missing; their comparisons will be skipped"
	cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	@for b in $(BUILD)/bench/*/bench_*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then echo "== $$b"; QT_QPA_PLATFORM=offscreen "$$b" || exit 1; fi; \
	done

# Installs under $(DESTDIR)$(PREFIX): the program, its menu entry, icons,
# AppStream metadata and manual page.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Builds the Debian package and checks it (contents, lintian, a trial start).
package: build
	cd $(BUILD) && cpack -G DEB
	QUILLANE_BUILD_DIR=$(abspath $(BUILD)) tests/packaging/check-package "$$(ls -t $(BUILD)/quillane_*.deb | head -n1)"

# Renews the README's pictures in docs/screenshots from the real windows.
screenshots: build
	$(BUILD)/tests/screenshots/quillane_screenshots docs/screenshots

fuzz: deps
	scripts/fuzz

# The suite again, built with AddressSanitizer + UBSan in build-sanitize.
sanitize: deps
	JOBS=$(JOBS) scripts/sanitize

clean:
	rm -rf $(BUILD)
