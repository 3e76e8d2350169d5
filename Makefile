# The two commands of the README, and the rest. Everything is built out of tree under build/;
# `make run` and `make test` share one Release build. Each first installs what this machine
# lacks (tools/install-dependencies; KOLVAN_NO_INSTALL=1 only checks).
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE := $(BUILD)/release
SANITIZE := $(BUILD)/sanitize

.PHONY: run test test-r sanitize fuzz bench clean

run:
	tools/install-dependencies program
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DKOLVAN_TESTS=OFF >/dev/null
	cmake --build $(RELEASE) -j $(JOBS) --target kolvan
	cd examples/single-variable && echo io.txt | ../../$(RELEASE)/kolvan
	cat examples/single-variable/listing.txt

test:
	@tools/install-dependencies test
	@start=$$(date +%s); \
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DKOLVAN_TESTS=ON >/dev/null && \
	cmake --build $(RELEASE) -j $(JOBS) && \
	(cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)); status=$$?; \
	tools/slowest-tests $(RELEASE) 10; \
	if [ $$status -eq 0 ]; then $(MAKE) --no-print-directory test-r; status=$$?; fi; \
	echo "make test: $$(( $$(date +%s) - start )) s"; exit $$status

# The R package against the program just built (skipped, and said so, where R is missing),
# within 20 minutes.
test-r:
	@if [ -x r/check ]; then timeout --kill-after=30 20m r/check $(RELEASE)/kolvan; \
	else echo "no R package to check"; fi

# The tests once more with AddressSanitizer and UndefinedBehaviorSanitizer, in the clang build
# that also holds the fuzz targets (tools/sanitized-build).
sanitize:
	@tools/install-dependencies test
	BUILD=$(BUILD) JOBS=$(JOBS) tools/sanitized-build
	cd $(SANITIZE) && ctest --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS, in the same build.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := FormatFuzzer RecordFuzzer RunFuzzer TableFuzzer
fuzz:
	@tools/install-dependencies test
	BUILD=$(BUILD) JOBS=$(JOBS) tools/sanitized-build $(FUZZ_TARGETS)
	for target in $(FUZZ_TARGETS); do \
	  BUILD=$(BUILD) JOBS=$(JOBS) fuzz/run.sh $$target $(FUZZ_SECONDS) || exit $$?; done

bench:
	@tools/install-dependencies bench
	cmake -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DKOLVAN_TESTS=OFF -DKOLVAN_BENCH=ON >/dev/null
	cmake --build $(BUILD)/bench -j $(JOBS)
	$(BUILD)/bench/bench/kolvan_bench

clean:
	rm -rf $(BUILD)
