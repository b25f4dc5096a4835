# SPDX-License-Identifier: BSD-3-Clause
# Sanitizer builds.
#
# VKT_SANITIZE: AddressSanitizer (with LeakSanitizer) and
# UndefinedBehaviorSanitizer on every target of the build. Every test runs
# with the options below: any report fails the test, leaks included, and the
# suppression files under tests/sanitizer silence only what the libraries of
# the platform (Qt, fontconfig, Tcl) allocate for themselves.
#
# VKT_BUILD_FUZZ: the libFuzzer targets under fuzz/, built with clang. Every
# target of such a build is instrumented for coverage and checked by
# AddressSanitizer and UBSan; only the fuzz programs link libFuzzer's main.

set(VKT_SANITIZER_DIR ${PROJECT_SOURCE_DIR}/tests/sanitizer)

# The options every sanitized program runs with; scripts/fuzz.sh and
# scripts/test.sh use the same files.
set(VKT_ASAN_OPTIONS
    "detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1:detect_odr_violation=1")
set(VKT_LSAN_OPTIONS
    "suppressions=${VKT_SANITIZER_DIR}/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0")
set(VKT_UBSAN_OPTIONS
    "suppressions=${VKT_SANITIZER_DIR}/ubsan.supp:print_stacktrace=1:halt_on_error=1")

# The same options for programs started outside vkt_add_test (scripts run
# by ctest, the fuzz targets): scripts/test.sh and scripts/fuzz.sh source
# this file from the build folder.
if(VKT_SANITIZE OR VKT_BUILD_FUZZ)
    file(WRITE ${PROJECT_BINARY_DIR}/vkt_sanitizer.env
        "export ASAN_OPTIONS='${VKT_ASAN_OPTIONS}'\n"
        "export LSAN_OPTIONS='${VKT_LSAN_OPTIONS}'\n"
        "export UBSAN_OPTIONS='${VKT_UBSAN_OPTIONS}'\n")
endif()

if(VKT_SANITIZE AND VKT_BUILD_FUZZ)
    message(FATAL_ERROR "VKT_SANITIZE and VKT_BUILD_FUZZ are separate builds; enable one of them")
endif()

if(VKT_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    # Every test of tests/ runs with these (see vkt_add_test).
    list(APPEND VKT_TEST_ENVIRONMENT
        "ASAN_OPTIONS=${VKT_ASAN_OPTIONS}"
        "LSAN_OPTIONS=${VKT_LSAN_OPTIONS}"
        "UBSAN_OPTIONS=${VKT_UBSAN_OPTIONS}")
endif()

if(VKT_BUILD_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "VKT_BUILD_FUZZ needs clang (for example CXX=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
