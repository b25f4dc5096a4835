// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Filling the place markers of a dialog's command template with the
// contributions of its components. A text algorithm only: Qt Core, no
// widgets. What a place marker is stands in vkt_vocabulary.h
// (vkt_vocabulary::find_marker), which a reader of definitions outside the
// module can use to find the same markers.
//
// fill_markers and make_command are the entries; the two variants below
// them give the same command wherever the one scan is allowed, and are
// declared here so that a test can hold them against each other.

#include <QString>
#include <QVector>

namespace vkt_command_template {

// One piece of a contribution. What comes from the definition (a value,
// the quotes, braces and blanks a component puts around a text) is searched
// by the later passes, so that a marker in a value takes another
// component's contribution. What a person typed, a preset, the name picker
// or a Tcl command put there is inserted as it stands: no pass looks into
// it, and a digit at its start neither lengthens a marker nor forms one with
// a "%" just before it.
struct PART
{
    QString text;
    bool searched = true;
};

// A QVector, not a std::vector: the standard library's out-of-line template
// code would be exported from the module.
using PARTS = QVector<PART>;

// What one contributing component gives the command, by position: the
// first fills "%1".
struct CONTRIBUTION
{
    // Inserted in place of the marker, in order.
    PARTS parts;
    // False when no component stands behind the position any more (a
    // dialog being destroyed): its marker stays as written.
    bool present = true;
};

using CONTRIBUTIONS = QVector<CONTRIBUTION>;

// The texts of `parts`, one after the other.
QString joined(const PARTS& parts);

// `framed`.arg(`text`) in parts: QString::arg puts `text` at every
// occurrence of the lowest-numbered marker of `framed`, in its own reading of
// markers, and there it is a part that is not searched; the rest of `framed`
// is searched. A `framed` that holds every UTF-16 code unit (65,536
// characters at least) cannot be told apart and gives its one filled text,
// searched.
PARTS arg_as_is(const QString& framed, const QString& text);

// A component's pattern: "%1", where its value goes, an opening, "%2",
// where the text goes, and a closing; split once, so that a contribution
// can be put in parts without filling the pattern first (see framed_as_is).
struct FRAME
{
    explicit FRAME(const QString& pattern);

    QString pattern;
    QString opening;
    QString closing;
    // The pattern has that form, with an opening that does not begin with a
    // digit, and a closing that begins with neither a digit nor a character
    // beyond ASCII; no "%" in either.
    bool split = false;
};

// arg_as_is(`frame`.pattern.arg(`value`), `text`): the same parts, made
// directly from the value, the opening, the text and the closing when the
// pattern splits and the value holds no "%" (it then fills only "%1"),
// and by arg_as_is otherwise.
PARTS framed_as_is(const FRAME& frame, const QString& value, const QString& text);

// `parts` without the whitespace at both ends of their joined text, as
// QString::trimmed removes it, whichever parts it falls in: the parts that
// keep some text, the first and the last shortened; `parts` itself when
// there is nothing to drop.
PARTS trimmed(const PARTS& parts);

// The template with the marker of every present contribution replaced by
// its text, as fill_pass_by_pass gives it, before blanks are collapsed.
QString fill_markers(const QString& command_template, const CONTRIBUTIONS& contributions);

// The command as the preview shows it: fill_markers, then every run of
// whitespace collapsed to one blank and the ends trimmed.
QString make_command(const QString& command_template, const CONTRIBUTIONS& contributions);

// make_command for a command of `limit` characters at most: true with the
// command in *command, exactly as make_command gives it; false, with
// *command empty, for a longer one. No text much longer than `limit` is
// made on the way, however long the command would be: where one scan is
// allowed, the command is simplified as it is made, so that runs of blanks
// never take room. Where contributions bring markers that later passes fill
// (see fill_markers), a command is also longer than `limit` when the text
// grows beyond it before its last pass.
bool make_command(const QString& command_template, const CONTRIBUTIONS& contributions, int limit, QString* command);

// Whether `contribution` can take part in no marker but its own: its
// searched parts hold no "%", so no later pass finds a marker in it, and it
// does not begin with a searched digit, so it cannot lengthen the number of
// a marker whose "%" stands just before it. Parts that are not searched
// take part in no marker whatever they hold.
bool joins_no_marker(const CONTRIBUTION& contribution);

// The reference rule: one pass per contribution, in order; the pass for n
// replaces every "%n" that no further digit follows. Each pass searches the
// whole command, the searched parts of what earlier passes inserted
// included, but not what it inserts itself. A part that is not searched is
// passed over, and it ends a run of digits: "%1" just before such a part is
// a marker, a "%" just before it none. The pass of a contribution that is
// not present is skipped, and its marker stays. A marker numbered beyond the
// last contribution stays as written. The command is not yet simplified.
QString fill_pass_by_pass(const QString& command_template, const CONTRIBUTIONS& contributions);

// One scan of the template: every place marker (vkt_vocabulary::find_marker)
// numbered 1 to the number of contributions becomes that contribution's
// text, its parts one after the other; anything else stays. Inserted text is
// never searched, and presence is not looked at. The same command as
// fill_pass_by_pass only when every contribution is present and
// joins_no_marker. Not yet simplified.
QString fill_in_one_scan(const QString& command_template, const CONTRIBUTIONS& contributions);

}  // namespace vkt_command_template

Q_DECLARE_TYPEINFO(vkt_command_template::PART, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(vkt_command_template::CONTRIBUTION, Q_MOVABLE_TYPE);
