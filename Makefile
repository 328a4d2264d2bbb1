SHELL := /bin/bash
# The two commands: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test bench fuzz sanitize deps build clean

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
	cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	@for b in $(BUILD)/bench/*/bench_*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then echo "== $$b"; QT_QPA_PLATFORM=offscreen "$$b" || exit 1; fi; \
	done

fuzz: deps
	scripts/fuzz

# The suite again, built with AddressSanitizer + UBSan in build-sanitize.
sanitize: deps
	JOBS=$(JOBS) scripts/sanitize

clean:
	rm -rf $(BUILD)
