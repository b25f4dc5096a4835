// SPDX-License-Identifier: BSD-3-Clause
// A library in the place of the name picker that lacks the picker's
// function: the field must report the loader's text when it finds none.

extern "C" __attribute__((visibility("default"))) int vkt_test_not_the_picker()
{
    return 0;
}
