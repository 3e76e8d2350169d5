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

# The R package against the program just built (skipped, and said so, where R is missing).
test-r:
	@if [ -x r/check ]; then r/check $(RELEASE)/kolvan; else echo "no R package to check"; fi

# The tests once more with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@tools/install-dependencies test
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DKOLVAN_SANITIZE=ON >/dev/null
	cmake --build $(SANITIZE) -j $(JOBS)
	cd $(SANITIZE) && ctest --output-on-failure -j $(JOBS)

bench:
	@tools/install-dependencies bench
	cmake -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DKOLVAN_TESTS=OFF -DKOLVAN_BENCH=ON >/dev/null
	cmake --build $(BUILD)/bench -j $(JOBS)
	$(BUILD)/bench/bench/kolvan_bench

clean:
	rm -rf $(BUILD)
