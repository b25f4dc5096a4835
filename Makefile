# The project's commands. Each installs what it needs first
# (scripts/install-deps.sh is quick when everything is present).

BUILD ?= build

.PHONY: deps test demo bench fuzz install clean

deps:
	bash scripts/install-deps.sh

# Every test suite, headless.
test:
	bash scripts/test.sh $(BUILD)

# The host application's demo: headless without a display, a window with one.
demo:
	bash scripts/demo.sh $(BUILD)

# The benchmarks, Release, offscreen; writes docs/performance.md.
bench:
	bash scripts/bench.sh

# The fuzz targets for longer than the test run does.
fuzz:
	bash scripts/fuzz.sh

install:
	bash scripts/install-deps.sh
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $$(nproc)
	cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

clean:
	rm -rf $(BUILD) build-*
