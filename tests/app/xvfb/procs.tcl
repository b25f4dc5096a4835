# SPDX-License-Identifier: BSD-3-Clause
# The combo box's items: the colours that begin with the field's text. Each
# run is printed, so that the test sees the items follow every keystroke.
namespace eval ::xvfb_test {
    variable colours {red green grey blue brown black}
}

proc ::xvfb_test::matches {pattern} {
    variable colours
    set items [lsearch -all -inline -glob $colours "$pattern*"]
    puts "ITEMS $pattern: $items"
    return $items
}

proc paint {args} {
    return "painted [lindex $args end] for pattern [lindex $args 1]"
}

proc grant_access {args} {
    return "granted $args"
}
