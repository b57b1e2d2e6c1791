# The README's commands. `make run` starts the application, `make test` runs the test suite.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
WERROR ?= OFF
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
# The registered Dropbox app's key: the program's default and the launcher's redirect scheme.
DROPBOX_APP_KEY ?= fimbo-desktop

.PHONY: deps configure build run test test-sanitize bench install clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
		-DFIMBO_WERROR=$(WERROR) -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
		-DFIMBO_DROPBOX_APP_KEY=$(DROPBOX_APP_KEY) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/src/fimbo

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) --timeout 300

# The whole suite once more under the address and undefined-behaviour sanitizers.
test-sanitize: deps
	@cmake -S . -B $(BUILD_DIR)-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFIMBO_SANITIZE=ON \
		-DFIMBO_BUILD_BENCHMARKS=OFF -DFIMBO_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD_DIR)-sanitize -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(BUILD_DIR)-sanitize --output-on-failure -j $(JOBS) --timeout 600

bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; echo "== $$b"; $$b || exit 1; done

install: build
	cmake --install $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
