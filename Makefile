# SPDX-License-Identifier: BSD-3-Clause
# The project's commands. Each installs what it needs first
# (scripts/install-deps.sh is quick when everything is present).

BUILD ?= build
# The Qt major of `make install`: 5 (the default) or 6, which builds in
# $(BUILD)-qt6 and installs the Qt 6 package beside the Qt 5 one.
QT ?= 5
QT_BUILD = $(if $(filter 6,$(QT)),$(BUILD)-qt6,$(BUILD))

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
	cmake -S . -B $(QT_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVKT_QT_MAJOR=$(QT)
	cmake --build $(QT_BUILD) -j $$(nproc)
	cmake --install $(QT_BUILD) --prefix $(or $(PREFIX),/usr/local)

clean:
	rm -rf $(BUILD) build-*
