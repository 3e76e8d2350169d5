# Quick-start commands. Everything is built out of tree under build/.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test sanitize bench clean

run:
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DKOLVAN_TESTS=OFF >/dev/null
	cmake --build $(BUILD)/release -j $(JOBS) --target kolvan
	cd examples/single-variable && echo io.txt | ../../$(BUILD)/release/kolvan
	cat examples/single-variable/listing.txt

test:
	cmake -S . -B $(BUILD)/test -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD)/test -j $(JOBS)
	cd $(BUILD)/test && ctest --output-on-failure -j $(JOBS)

sanitize:
	cmake -S . -B $(BUILD)/sanitize -DCMAKE_BUILD_TYPE=Debug -DKOLVAN_SANITIZE=ON >/dev/null
	cmake --build $(BUILD)/sanitize -j $(JOBS)
	cd $(BUILD)/sanitize && ctest --output-on-failure -j $(JOBS)

bench:
	cmake -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DKOLVAN_TESTS=OFF -DKOLVAN_BENCH=ON >/dev/null
	cmake --build $(BUILD)/bench -j $(JOBS)
	$(BUILD)/bench/bench/kolvan_bench

clean:
	rm -rf $(BUILD)
