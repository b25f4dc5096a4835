# SPDX-License-Identifier: BSD-3-Clause
# Procedures for the example tasks in tasks.xml. The host sources this file
# before it registers the dialogs: the combo boxes call the helpers in
# ::vkt_examples for their items, the name picker calls
# ::lom_stev::candidates for its names, and the dialogs' commands call the
# task procedures, which return a line that tells what they did.

namespace eval ::vkt_examples {
    # The tables of the example data, with their columns.
    variable tables {
        orders    {id customer date total}
        customers {id name city}
        payments  {id order amount paid_on}
    }
}

# The columns of a table: the items of the "Key column" combo box, which
# follows the "Table" field. An unknown table is an error, so that the combo
# box keeps the items it had while a table name is being typed.
proc ::vkt_examples::columns {table} {
    variable tables
    if {![dict exists $tables $table]} {
        return -code error "no table \"$table\": must be one of [join [dict keys $tables] {, }]"
    }
    return [dict get $tables $table]
}

# The periods a report can cover, the most recent first. A combo box puts
# its item into the command unquoted, so items are single words.
proc ::vkt_examples::periods {} {
    return {this-month last-month this-quarter this-year}
}

proc ::vkt_examples::roles {} {
    return {reader editor administrator}
}

# The names that the name picker offers.
namespace eval ::lom_stev {}
proc ::lom_stev::candidates {} {
    return {alice bob carol dave {eve mallory}}
}

# Parses "-option value ..." words against a dict of defaults; a flag option
# (default "flag") takes no value and reads 1 when given. Returns the dict.
proc ::vkt_examples::options {command defaults words} {
    set options $defaults
    dict for {name value} $defaults {
        if {$value eq "flag"} {
            dict set options $name 0
        }
    }
    while {[llength $words] > 0} {
        set words [lassign $words word]
        if {![dict exists $defaults $word]} {
            return -code error "bad option \"$word\": must be [join [dict keys $defaults] {, }]"
        }
        if {[dict get $defaults $word] eq "flag"} {
            dict set options $word 1
        } elseif {[llength $words] == 0} {
            return -code error "missing value for $word"
        } else {
            set words [lassign $words value]
            dict set options $word $value
        }
    }
    return $options
}

proc export_data {args} {
    set o [::vkt_examples::options export_data {-file {} -format csv -force flag} $args]
    if {[dict get $o -file] eq ""} {
        return -code error "missing value for -file"
    }
    set mode [expr {[dict get $o -force] ? "overwritten" : "written"}]
    return "exported 3 tables to [dict get $o -file] as [dict get $o -format] ($mode)"
}

proc import_data {args} {
    set o [::vkt_examples::options import_data {-file {} -table {} -key id -replace flag} $args]
    set table [dict get $o -table]
    ::vkt_examples::columns $table
    set how [expr {[dict get $o -replace] ? "replacing" : "keeping"}]
    return "imported [dict get $o -file] into $table by [dict get $o -key], $how existing rows"
}

proc make_report {args} {
    set o [::vkt_examples::options make_report {-period this-month -heading Report -pdf flag} $args]
    set formats [expr {[dict get $o -pdf] ? "HTML and PDF" : "HTML"}]
    return "report \"[dict get $o -heading]\" for [dict get $o -period] written as $formats"
}

proc grant_access {args} {
    set o [::vkt_examples::options grant_access {-user {} -role reader -notify flag} $args]
    if {[dict get $o -user] eq ""} {
        return -code error "missing value for -user"
    }
    set note [expr {[dict get $o -notify] ? ", notified" : ""}]
    return "[dict get $o -user] is now [dict get $o -role]$note"
}
