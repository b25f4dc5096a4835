// SPDX-License-Identifier: BSD-3-Clause
#include "tests/lint/lint_cases.h"

namespace vkt_lint_test {

namespace {

// Files whose commands come near the longest command that the module shows
// and runs (2^24 characters), made here rather than written out. Each
// stays in memory for the whole run, as the table's texts do.
const char* kept(const QByteArray& text)
{
    // Local to the function, so the list comes into being on the first call, which happens while
    // s_cases below is being initialised. Its construction therefore finishes before that of
    // s_cases, and since C++ destroys statics in the reverse order, the texts outlive the table
    // whose pointers lead into them. One entry is added per call and none is removed, which makes
    // five for the table: command_of_length() is called twice, the other three makers once each.
    static QList<QByteArray> s_texts;
    // The makers below pass a temporary that is gone when their return statement ends. The
    // appended QByteArray shares its reference-counted characters, so the list keeps them alive
    // without copying them again. Without this line the caller would be handed a pointer to freed
    // memory.
    s_texts.append(text);
    // The pointer leads into the block of characters, not into the list. When a later append makes
    // the list grow, the QByteArray objects may move, but the blocks they refer to stay where they
    // are, so pointers handed out earlier remain good. That holds as long as no entry is changed
    // or removed. constLast() and constData() read without detaching, so no second copy arises.
    // The block ends in a zero byte, which the tests need: they rebuild a QByteArray from the bare
    // pointer.
    return s_texts.constLast().constData();
}

// The tasks file that once crashed the host: a field's default of 20,000
// characters at each of 7,000 markers makes a command of 140 million.
const char* thousands_of_markers()
{
    return kept("<tasks>\n  <subsystem name=\"data\">\n    <dialog id=\"big\">\n"
                "      <field value=\"-text\" default=\""
                + QByteArray(20000, 'x')
                + "\">Text</field>\n"
                  "      <tcl>run"
                + QByteArray(" %1").repeated(7000)
                + "</tcl>\n"
                  "    </dialog>\n  </subsystem>\n</tasks>\n");
}

// "run", the field's contribution "-t x…" (16,382 characters) at 1,024
// markers and a last word: 16,777,216 characters with a word of 1,020,
// one more with a word of 1,021.
const char* command_of_length(qint64 length)
{
    // Solves the length of the finished command for its last word. The 3 is "run", each of the
    // 1,024 markers gives one blank and 16,382 characters, and the final 1 is the blank before the
    // word: 3 + 16,776,192 + 1 = 16,776,196. A length of 2^24 leaves 1,020 for the word. The
    // length asked for must not be below 16,776,196, since the word would then come out negative.
    // The sum is done in qint64 and narrowed afterwards; for the two lengths used by the table the
    // result is tiny.
    const int word = int(length - (3 + 1024 * (1 + 16382) + 1));
    return kept("<dialog id=\"d\">\n  <field value=\"-t\" default=\"" + QByteArray(16379, 'x')
                + "\">T</field>\n"
                  "  <tcl>run"
                + QByteArray(" %1").repeated(1024) + " " + QByteArray(word, 'y')
                + "</tcl>\n"
                  "</dialog>\n");
}

// A default of 20,000 blanks between two words at 7,000 markers: 140
// million characters before the blanks are collapsed, 70,003 after.
const char* blanks_that_collapse()
{
    // The counterpart of thousands_of_markers(): about as large on paper, but the table expects no
    // diagnostic. Before collapsing, a marker stands for "-t", a blank and the 20,002 characters
    // of the default, 20,005 in all, so the plain sum is 3 + 7,000 × 20,006 = 140,042,003. A
    // checker that compared this sum with the limit would report a command that is in fact short.
    // The words "a" and "b" at the two ends keep the blanks inside the value, so that the row
    // tests the collapsing of a run and not the trimming of an end.
    return kept("<dialog id=\"d\">\n  <field value=\"-t\" default=\"a" + QByteArray(20000, ' ')
                + "b\">T</field>\n"
                  "  <tcl>run"
                + QByteArray(" %1").repeated(7000) + "</tcl>\n</dialog>\n");
}

// A check box's value of 2,503 characters at 7,000 markers: short while it
// is unchecked, 17.5 million characters checked.
const char* long_when_checked()
{
    // The box has no default attribute and so starts unchecked, which leaves the command short.
    // Checked, it takes 3 + 7,000 × 2,504 = 17,528,003 characters, 750,787 over the limit, so a
    // checker that looked only at the dialog's first state would find nothing. Each marker costs
    // the value and one blank, hence a value of 2,395 characters would still fit (16,772,003) and
    // one of 2,396 would not (16,779,003). The row expects the error at 2:13, the value attribute
    // of the check box, and not at the template.
    return kept("<dialog id=\"d\">\n  <checkbox value=\"-v " + QByteArray(2500, 'y')
                + "\">V</checkbox>\n"
                  "  <tcl>run"
                + QByteArray(" %1").repeated(7000) + "</tcl>\n</dialog>\n");
}

// clang-format off
const QList<CASE> s_cases = {
    // Definitions that check clean.
    {"clean: the authoring guide's definition",
     R"xml(<dialog id="export" pushpin="true">
  <title>Export Data</title>
  <label word_wrap="true">Choose the output.</label>
  <field value="-file" quotes="true" default="out.txt">File</field>
  <checkbox value="-force">Overwrite</checkbox>
  <combobox value="-format" cmd="list csv text">Format</combobox>
  <tcl>export_data %1 %2 %3</tcl>
</dialog>
)xml", {}, VALID},
    {"clean: linked combo boxes with %1 in braces and in quotes",
     R"xml(<dialog id="import">
  <field value="-table" default="orders">Table</field>
  <combobox value="-key" cmd="columns {%1}" linked_field="Table">Key</combobox>
  <combobox value="-file" cmd="lsort [glob -dir &quot;%1&quot; *]" linked_field="Table">File</combobox>
  <tcl>import %1 %2 %3</tcl>
</dialog>
)xml", {}, VALID},
    {"clean: flags written false",
     R"xml(<dialog id="d" pushpin="false">
  <field quotes="false" braces="false" show_name_picker="false">F</field>
  <checkbox value="-c" default="false">C</checkbox>
  <label word_wrap="false">L</label>
  <tcl>run %1 %2</tcl>
</dialog>
)xml", {}, VALID},
    {"clean: a flag written as a word for off",
     R"xml(<dialog id="d" pushpin="no">
  <tcl>run</tcl>
</dialog>
)xml", {}, INVALID},
    {"clean: a single definition needs no id",
     R"xml(<dialog><tcl>run</tcl></dialog>
)xml", {}, VALID},
    {"clean: a tasks file that names its schema",
     R"xml(<tasks xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="vkt_definitions.xsd">
  <subsystem name="data">
    <dialog id="a"><tcl>run_a</tcl></dialog>
    <dialog id="b"><tcl>run_b</tcl></dialog>
  </subsystem>
</tasks>
)xml", {}, VALID},
    {"clean: a container of another name",
     R"xml(<dialogs>
  <dialog id="a"><tcl>run_a</tcl></dialog>
</dialogs>
)xml", {}, NOT_APPLICABLE},
    {"clean: a percent sign without digits, and %%1",
     R"xml(<dialog id="d">
  <checkbox value="-v">Verbose</checkbox>
  <tcl>report 100% %%1</tcl>
</dialog>
)xml", {}, VALID},
    {"clean: a component reached through an earlier value",
     R"xml(<dialog id="d">
  <checkbox value="-range %2">Range</checkbox>
  <field value="-to">To</field>
  <tcl>select %1</tcl>
</dialog>
)xml", {}, VALID},

    // Files that do not parse.
    {"not well formed: an end tag for another element",
     R"xml(<dialog id="d">
  <field>File
  <tcl>run %1</tcl>
</dialog>
)xml", {"2:3: note [not-well-formed]", "4:1: error [not-well-formed] => </field>"}, INVALID},
    {"not well formed: the file ends with elements open",
     R"xml(<tasks>
  <subsystem name="data">
    <dialog id="d">
)xml", {"3:5: note [not-well-formed]", "4:1: error [not-well-formed]"}, INVALID},
    {"not well formed: an end tag with nothing open",
     R"xml(<dialog id="d"><tcl>run</tcl></dialog>
</dialog>
)xml", {"2:1: error [not-well-formed]"}, INVALID},
    {"not well formed: an attribute without quotes",
     R"xml(<dialog id="d">
  <field value=-f>File</field>
</dialog>
)xml", {"2:3: error [not-well-formed]"}, INVALID},
    {"not well formed: no element",
     R"xml(<!-- nothing -->
)xml", {"1:1: error [not-well-formed]"}, INVALID},

    // What every other XML reader refuses.
    {"clean: the five entities, character references, a declaration of UTF-8",
     R"xml(<?xml version="1.0" encoding="utf-8"?>
<dialog id="d">
  <checkbox value="-a &amp;&lt;&gt;&quot;&apos; &#38; &#x26;">A</checkbox>
  <tcl>run %1 &amp;&amp; done</tcl>
</dialog>
)xml", {}, VALID},
    {"strict XML: a bare ampersand, an undefined entity, a bare less-than",
     R"xml(<dialog id="d">
  <field value="read&write">F</field>
  <label>&nbsp;x</label>
  <checkbox value="-a<b">C</checkbox>
  <tcl>run %1 %2</tcl>
</dialog>
)xml", {"2:21: error [bare-ampersand] => &amp;", "3:10: error [undefined-entity]",
        "4:22: error [bare-less-than] => &lt;"}, INVALID},
    {"strict XML: a document type declaration with an entity",
     R"xml(<!DOCTYPE dialog [<!ENTITY host "h1">]>
<dialog id="d"><title>&host;</title><tcl>run</tcl></dialog>
)xml", {"1:1: error [dtd]", "2:23: error [undefined-entity]"}, INVALID},
    {"strict XML: a declared encoding other than UTF-8, and bytes that are not UTF-8",
     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<dialog id=\"d\"><title>r\xe9sum\xe9s</title><tcl>run</tcl></dialog>\n",
     {"1:21: error [encoding] => UTF-8", "2:24: error [not-utf8]"}, VALID},
    {"strict XML: UTF-16",
     // The text stops at its first zero byte: the byte order mark and "<".
     "\xff\xfe<\0d\0i\0a\0l\0o\0g\0/\0>\0", {"1:1: error [encoding]"}, INVALID},

    // Elements that nothing reads.
    {"unknown element: a misspelt component shifts the markers",
     R"xml(<dialog id="d">
  <feild value="-f">File</feild>
  <checkbox value="-c">Check</checkbox>
  <tcl>run %1 %2</tcl>
</dialog>
)xml", {"2:3: warning [unknown-element] => field", "4:15: warning [marker-beyond]"}, INVALID},
    {"unknown element: another letter case",
     R"xml(<dialog id="d">
  <Checkbox value="-v">Verbose</Checkbox>
  <tcl>run</tcl>
</dialog>
)xml", {"2:3: warning [unknown-element] => checkbox"}, INVALID},
    {"unknown element: nested in a component",
     R"xml(<dialog id="d">
  <field value="-f">File<hint>a path</hint></field>
  <tcl>run %1</tcl>
</dialog>
)xml", {"2:25: warning [unknown-element]"}, INVALID},
    {"unknown element: in a subsystem, in the tasks file, after the root",
     R"xml(<tasks>
  <subsytem name="a"/>
  <subsystem name="b">
    <dialgo id="x"/>
    <dialog id="y"><tcl>run</tcl></dialog>
  </subsystem>
  <dialog id="z"><tcl>run</tcl></dialog>
</tasks>
<tasks/>
)xml", {"2:3: warning [unknown-element] => subsystem", "4:5: warning [unknown-element] => dialog",
        "7:3: error [unknown-element]", "9:1: error [second-root]"}, INVALID},
    {"no dialog: a root that holds none",
     R"xml(<task>
  <subsystem name="a"/>
</task>
)xml", {"1:1: error [no-dialog] => tasks", "2:3: warning [unknown-element]"}, INVALID},

    // Attributes.
    {"unknown attribute: near a known one",
     R"xml(<dialog id="d">
  <field value="-f" defualt="a">File</field>
  <combobox cmd="cols {%1}" linkedfield="File">Column</combobox>
  <field show_namepicker="true">User</field>
  <tcl>run %1 %2 %3</tcl>
</dialog>
)xml", {"2:21: warning [unknown-attribute] => default", "3:29: warning [unknown-attribute] => linked_field",
        "4:10: warning [unknown-attribute] => show_name_picker"}, INVALID},
    {"unknown attribute: far from every known one, and where none is taken",
     R"xml(<dialog id="d" colour="red">
  <title lang="en">T</title>
  <tcl>run</tcl>
</dialog>
)xml", {"1:16: warning [unknown-attribute]", "2:10: warning [unknown-attribute]"}, INVALID},
    {"unknown attribute: a schema reference below the root",
     R"xml(<tasks xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <subsystem name="s" xsi:noNamespaceSchemaLocation="x.xsd">
    <dialog id="d"><tcl>run</tcl></dialog>
  </subsystem>
</tasks>
)xml", {"2:23: warning [unknown-attribute]"}, VALID},
    {"flag: meant to be on but not exactly true",
     R"xml(<dialog id="d" pushpin="True">
  <checkbox value="-a" default="TRUE">A</checkbox>
  <field quotes="1">B</field>
  <field braces="yes">C</field>
  <field show_name_picker="on">D</field>
  <label word_wrap=" true">E</label>
  <tcl>run %1 %2 %3 %4</tcl>
</dialog>
)xml", {"1:16: warning [flag-not-true] => true", "2:24: warning [flag-not-true] => true",
        "3:10: warning [flag-not-true] => true", "4:10: warning [flag-not-true] => true",
        "5:10: warning [flag-not-true] => true", "6:10: warning [flag-not-true] => true"}, INVALID},
    {"flag: quotes and braces both on",
     R"xml(<dialog id="d">
  <field quotes="true" braces="true">Path</field>
  <tcl>open %1</tcl>
</dialog>
)xml", {"2:24: note [quotes-and-braces]"}, VALID},

    // The template and its place markers.
    {"markers: beyond the components, zero, a leading zero",
     R"xml(<dialog id="d">
  <checkbox value="-a">A</checkbox>
  <field value="-b">B</field>
  <combobox cmd="list x y">C</combobox>
  <tcl>run %1 %2 %3 %4 %0 %03</tcl>
</dialog>
)xml", {"5:21: warning [marker-beyond]", "5:24: warning [marker-zero]", "5:27: warning [marker-zero] => %3"},
     VALID},
    {"markers: a component that no marker reaches",
     R"xml(<dialog id="d">
  <checkbox value="-a">A</checkbox>
  <label>Note</label>
  <field value="-b">B</field>
  <tcl>run %1</tcl>
</dialog>
)xml", {"4:3: warning [unreached-component]"}, VALID},
    {"markers: a later value does not reach an earlier component",
     R"xml(<dialog id="d">
  <checkbox value="-a">A</checkbox>
  <checkbox value="-b %1">B</checkbox>
  <tcl>run %2</tcl>
</dialog>
)xml", {"2:3: warning [unreached-component]", "3:23: warning [value-marker]"}, VALID},
    {"markers: after an entity, placed at their element",
     R"xml(<dialog id="d">
  <tcl>a &amp;&amp; b %1</tcl>
</dialog>
)xml", {"2:3: warning [marker-beyond]"}, VALID},
    {"markers: columns count characters, a tab as one",
     "<dialog id=\"d\">\n\t<checkbox value=\"-\xc3\xbc\">Gr\xc3\xb6\xc3\x9f" "e</checkbox><tcl>gr\xc3\xb6\xc3\x9f" "e %1 %2</tcl>\n</dialog>\n",
     {"2:53: warning [marker-beyond]"}, VALID},
    {"markers: a byte order mark takes no column",
     "\xef\xbb\xbf<dialog id=\"d\"><tcl>run %1</tcl></dialog>\n", {"1:25: warning [marker-beyond]"}, VALID},
    {"template: none",
     R"xml(<dialog id="d">
  <title>T</title>
</dialog>
)xml", {"1:1: warning [no-tcl]"}, VALID},
    {"template: blank",
     R"xml(<dialog id="d">
  <tcl>   </tcl>
</dialog>
)xml", {"2:3: warning [no-tcl]"}, VALID},
    {"template: a second title and a second tcl",
     R"xml(<dialog id="d">
  <title>First</title>
  <tcl>run</tcl>
  <title>Second</title>
  <tcl>walk</tcl>
</dialog>
)xml", {"4:3: warning [repeated-element]", "5:3: warning [repeated-element]"}, VALID},

    // The command as Tcl reads it.
    {"clean: a template of one command over several lines, and commands joined by ;",
     R"xml(<dialog id="d">
  <field value="-dir" default="out">Dir</field>
  <checkbox value="-v" default="true">Verbose</checkbox>
  <tcl>
    cd %1; show -all %2 {a
        b}
  </tcl>
</dialog>
)xml", {}, VALID},
    {"clean: a comment at the end of a one-line template",
     R"xml(<dialog id="d">
  <checkbox value="-v">Verbose</checkbox>
  <tcl>run %1 ;# the flags follow</tcl>
</dialog>
)xml", {}, VALID},
    {"command: line breaks that separate commands",
     R"xml(<dialog id="d">
  <field value="-dir" default="out">Dir</field>
  <field value="-file" default="a.txt">File</field>
  <tcl>cd %1
show %2</tcl>
</dialog>
)xml", {"5:1: error [tcl-lines] => cd %1;show %2"}, VALID},
    {"command: a first line that is a comment",
     R"xml(<dialog id="d">
  <checkbox value="-v">Verbose</checkbox>
  <tcl># run it
run %1</tcl>
</dialog>
)xml", {"3:8: error [tcl-comment]"}, VALID},
    {"command: a brace that the template never closes",
     R"xml(<dialog id="d">
  <tcl>puts {a b</tcl>
</dialog>
)xml", {"2:13: error [tcl-incomplete]"}, VALID},
    {"command: a quote in a check box's value, with the box checked",
     R"xml(<dialog id="d">
  <checkbox value="-title &quot;A">Title</checkbox>
  <tcl>run %1</tcl>
</dialog>
)xml", {"2:13: error [tcl-incomplete]"}, VALID},
    {"command: markers in a later value and in a field's own value",
     R"xml(<dialog id="d">
  <field value="-range %2" default="1">Range</field>
  <checkbox value="-backup-of %1">Backup</checkbox>
  <tcl>copy %1 %2</tcl>
</dialog>
)xml", {"2:24: warning [value-marker]", "3:31: warning [value-marker]"}, VALID},
    {"clean: a command of the longest length that the module runs", command_of_length(1 << 24), {}, VALID},
    {"clean: a default's blanks that collapse far below the longest command", blanks_that_collapse(), {}, VALID},
    {"command: one character longer than the module runs", command_of_length((1 << 24) + 1),
     {"3:3: error [command-too-long]"}, VALID},
    {"command: a field's default at each of 7,000 markers", thousands_of_markers(),
     {"5:7: error [command-too-long]"}, VALID},
    {"command: a check box that makes the command too long when checked", long_when_checked(),
     {"2:13: error [command-too-long]"}, VALID},

    // Only the first text of an element counts.
    {"clean: a CDATA section that is the whole template",
     R"xml(<dialog id="d">
  <field value="-a">A</field>
  <tcl><![CDATA[run %1 && done]]></tcl>
</dialog>
)xml", {}, VALID},
    {"text split: a comment in the template, a CDATA boundary in the title",
     R"xml(<dialog id="d">
  <field value="-a">A</field>
  <field value="-b">B</field>
  <tcl>run %1 <!-- the second --> %2</tcl>
  <title><![CDATA[My]]> title</title>
</dialog>
)xml", {"3:3: warning [unreached-component]", "4:15: warning [text-split]", "5:24: warning [text-split]"},
     VALID},

    // Names of components.
    {"names: blanks around, a line break inside",
     R"xml(<dialog id="d">
  <field value="-f"> File</field>
  <checkbox value="-v">Be
verbose</checkbox>
  <tcl>run %1 %2</tcl>
</dialog>
)xml", {"2:3: warning [name-blanks] => File", "3:3: warning [name-blanks] => Be verbose"}, INVALID},
    {"names: empty, and a text after a comment, are one name",
     R"xml(<dialog id="d">
  <field value="-f"></field>
  <checkbox value="-v"><!-- the name -->Verbose</checkbox>
  <tcl>run %1 %2</tcl>
</dialog>
)xml", {"2:3: warning [empty-name]", "2:3: note [duplicate-name]", "3:3: warning [empty-name]",
        "3:3: error [duplicate-name]"}, INVALID},
    {"names: a check box and a field with one name",
     R"xml(<dialog id="d">
  <checkbox value="-v">Name</checkbox>
  <field value="-n">Name</field>
  <tcl>run %1 %2</tcl>
</dialog>
)xml", {"2:3: note [duplicate-name]", "3:3: error [duplicate-name]"}, INVALID},
    {"names: two fields with one name",
     R"xml(<dialog id="d">
  <field value="-a">Name</field>
  <label>between</label>
  <field value="-b">Name</field>
  <tcl>run %1 %2</tcl>
</dialog>
)xml", {"2:3: note [duplicate-name]", "4:3: error [duplicate-name]"}, INVALID},
    {"names: a combo box named like a field and like another combo box",
     R"xml(<dialog id="d">
  <combobox cmd="list a">Mode</combobox>
  <field value="-m">Mode</field>
  <combobox cmd="list b">Mode</combobox>
  <tcl>run %1 %2 %3</tcl>
</dialog>
)xml", {"2:3: warning [combobox-name-clash]", "4:3: warning [combobox-name-clash]"}, INVALID},

    // Linked combo boxes.
    {"linked_field: a field after the combo box",
     R"xml(<dialog id="d">
  <combobox cmd="cols {%1}" linked_field="Table">Column</combobox>
  <field>Table</field>
  <tcl>run %1 %2</tcl>
</dialog>
)xml", {"2:29: error [linked-field]"}, VALID},
    {"linked_field: no such field, a near one suggested",
     R"xml(<dialog id="d">
  <field>Table</field>
  <combobox cmd="cols {%1}" linked_field="table">Column</combobox>
  <tcl>run %1 %2</tcl>
</dialog>
)xml", {"3:29: error [linked-field] => Table"}, INVALID},
    {"linked_field: a check box",
     R"xml(<dialog id="d">
  <checkbox value="-a">All</checkbox>
  <combobox cmd="cols {%1}" linked_field="All">Column</combobox>
  <tcl>run %1 %2</tcl>
</dialog>
)xml", {"3:29: error [linked-field]"}, INVALID},
    {"linked cmd: no %1",
     R"xml(<dialog id="d">
  <field>Table</field>
  <combobox cmd="cols" linked_field="Table">Column</combobox>
  <tcl>run %1 %2</tcl>
</dialog>
)xml", {"3:13: warning [linked-cmd-no-marker] => cols {%1}"}, VALID},
    {"linked cmd: %1 in a bare word",
     R"xml(<dialog id="d">
  <field>Table</field>
  <combobox cmd="cols [string trim %1]" linked_field="Table">Column</combobox>
  <tcl>run %1 %2</tcl>
</dialog>
)xml", {"3:36: warning [linked-cmd-unquoted] => cols [string trim {%1}]"}, VALID},
    {"combo box: no cmd",
     R"xml(<dialog id="d">
  <combobox value="-m">Mode</combobox>
  <tcl>run %1</tcl>
</dialog>
)xml", {"2:3: warning [no-cmd]"}, INVALID},

    // Ids, subsystems and the tasks file.
    {"ids: none, empty, twice",
     R"xml(<tasks>
  <subsystem name="data">
    <dialog><tcl>a</tcl></dialog>
    <dialog id=""><tcl>b</tcl></dialog>
    <dialog id="x"><tcl>c</tcl></dialog>
    <dialog id="x"><tcl>d</tcl></dialog>
  </subsystem>
</tasks>
)xml", {"3:5: warning [missing-id]", "4:5: warning [missing-id]", "4:5: error [duplicate-id]",
        "6:5: error [duplicate-id]"}, INVALID},
    {"ids: blanks around and inside",
     R"xml(<tasks>
  <subsystem name="data">
    <dialog id="export "><tcl>a</tcl></dialog>
    <dialog id="im port"><tcl>b</tcl></dialog>
    <dialog id="plain_id"><tcl>c</tcl></dialog>
  </subsystem>
</tasks>
)xml", {"3:13: warning [id-blanks] => export", "4:13: warning [id-blanks]"}, INVALID},
    {"subsystems: without a name, one name twice",
     R"xml(<tasks>
  <subsystem>
    <dialog id="a"><tcl>a</tcl></dialog>
  </subsystem>
  <subsystem name="data"/>
  <subsystem name="data"/>
</tasks>
)xml", {"2:3: error [subsystem-no-name]", "6:3: error [subsystem-replaced]"}, INVALID},
    {"tasks: a source script that is not there",
     R"xml(<tasks source="no_such_file.tcl">
</tasks>
)xml", {"1:8: error [source-missing]"}, VALID},
};
// clang-format on

}  // namespace

const QList<CASE>& cases()
{
    // Hands out the table itself, not a copy, so references to rows and the pointers in them stay
    // good for the whole run. The table is built with the other static data of this file, its long
    // texts included. Call this from code that runs after main() has begun, as the data functions
    // of the tests do. C++ does not fix the order of initialisation between source files, so the
    // initialiser of a static elsewhere could get here before the table exists.
    return s_cases;
}

}  // namespace vkt_lint_test
