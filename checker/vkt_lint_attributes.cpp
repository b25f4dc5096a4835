// SPDX-License-Identifier: BSD-3-Clause
#include "checker/vkt_lint_attributes.h"

#include "checker/vkt_lint_file.h"
#include "checker/vkt_lint_suggest.h"
#include "omba/vkt/vkt_vocabulary.h"

#include <tinyxml2.h>

#include <cstring>

namespace {

// Whether a flag's text looks like an attempt to turn it on: "true" in
// another letter case or with blanks around it, or another word for yes.
bool reads_as_on(const QString& text)
{
    static const QStringList s_on_words = {QStringLiteral("true"), QStringLiteral("1"), QStringLiteral("yes"),
                                           QStringLiteral("on")};
    // Trimming and lowering come before the lookup, so the list needs only lower-case words: " Yes
    // " becomes "yes" and is found, while "no" and an empty text are not.
    return s_on_words.contains(text.trimmed().toLower());
}

// `flag` tells of a known name whether it is a flag (null: the name is not
// known), so that definition elements and tasks elements share one walk.
template <typename LOOKUP>
void check_attributes(VKT_LINT_FILE& file, const tinyxml2::XMLElement* element, const QStringList& known, bool root,
                      LOOKUP flag)
{
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
        // The pointer has three outcomes: null for an unknown name, false for a known attribute
        // that is no flag, true for a flag.
        const bool* is_flag = flag(a->Name());
        if (is_flag == nullptr) {
            // Only the root element is excused here. The same name on a nested element goes on to
            // the unknown-attribute warning.
            if (root && vkt_lint_is_schema_reference(a->Name())) {
                continue;
            }
            const QString name = QString::fromUtf8(a->Name());
            file.report_attribute(
                element, a->Name(), VKT_LINT_SEVERITY::WARNING, "unknown-attribute",
                QStringLiteral("unknown attribute %1 of <%2>: it is ignored")
                    .arg(vkt_lint_quote(QString::fromUtf8(a->Name())), QString::fromUtf8(element->Value())),
                vkt_lint_closest(name, known));
            continue;
        }
        // The exact test comes first, so text that does turn the flag on is never reported. Of the
        // rest, "TRUE" or "1" is reported, while "no" passes silently as plainly off.
        if (*is_flag && !vkt_vocabulary::is_flag_on(a->Value()) && reads_as_on(QString::fromUtf8(a->Value()))) {
            file.report_attribute(element, a->Name(), VKT_LINT_SEVERITY::WARNING, "flag-not-true",
                                  QStringLiteral("%1=%2 is off: only exactly true turns it on")
                                      .arg(QString::fromUtf8(a->Name()), vkt_lint_quote(QString::fromUtf8(a->Value()))),
                                  QStringLiteral("true"));
        }
    }
}

}  // namespace

bool vkt_lint_is_schema_reference(const char* name)
{
    // Both comparisons are exact, prefix and letter case included.
    return std::strcmp(name, k_schema_namespace_attribute) == 0 || std::strcmp(name, k_schema_location_attribute) == 0;
}

void vkt_lint_check_attributes(VKT_LINT_FILE& file, const tinyxml2::XMLElement* element,
                               const vkt_vocabulary::ELEMENT& kind, bool root)
{
    QStringList known;
    // This list serves only the suggestions for a misspelt name. Whether a name is known is
    // decided by find_attribute below.
    for (std::size_t i = 0; i < kind.attribute_count; ++i) {
        known.append(QString::fromLatin1(kind.attributes[i].name));
    }
    check_attributes(file, element, known, root, [&kind](const char* name) -> const bool* {
        const vkt_vocabulary::ATTRIBUTE* attribute = vkt_vocabulary::find_attribute(kind, name);
        // The address is that of the vocabulary's own entry, not of a local copy, so it stays
        // valid after the lambda returns.
        return attribute != nullptr ? &attribute->flag : nullptr;
    });
}

void vkt_lint_check_attributes(VKT_LINT_FILE& file, const tinyxml2::XMLElement* element, const QStringList& known,
                               bool root)
{
    // Static, because its address leaves the lambda. Pointing at false marks a name as known and
    // keeps it out of the flag check.
    static const bool s_not_a_flag = false;
    check_attributes(file, element, known, root, [&known](const char* name) -> const bool* {
        return known.contains(QString::fromUtf8(name)) ? &s_not_a_flag : nullptr;
    });
}
