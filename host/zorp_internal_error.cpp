// SPDX-License-Identifier: BSD-3-Clause
#include "host/zorp_internal_error.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void default_handler(const ZORP_INTERNAL_ERROR_EXCEPTION& report)
{
    std::fprintf(stderr, "%s\n", report.what());
    std::fflush(stderr);
    std::abort();
}

// The installed handler. A plain pointer with constant initialisation, so it
// is valid before and after every static constructor and destructor.
ZORP_INTERNAL_ERROR::HANDLER s_handler = nullptr;

}  // namespace

// The parameters are moved from, so the text is formatted from the members; this relies on m_text
// being declared last, after the fields it reads.
ZORP_INTERNAL_ERROR_EXCEPTION::ZORP_INTERNAL_ERROR_EXCEPTION(std::string message, std::string module, std::string file,
                                                             int line)
    : m_message(std::move(message))
    , m_module(std::move(module))
    , m_file(std::move(file))
    , m_line(line)
    , m_text(ZORP_INTERNAL_ERROR::format(m_message, m_module, m_file, m_line))
{
}

void ZORP_INTERNAL_ERROR::report(std::string_view message, std::string_view module, std::string_view file, int line)
{
    // Owns copies of the views' text, so a thrown report stays valid after the caller's buffers
    // have gone.
    const ZORP_INTERNAL_ERROR_EXCEPTION text{std::string(message), std::string(module), std::string(file), line};
    const HANDLER handler = get_handler();
    handler(text);
    // A handler that returns would let the caller go on past a broken
    // invariant; stop here instead.
    std::fprintf(stderr, "%s\n", text.what());
    std::fflush(stderr);
    std::abort();
}

std::string ZORP_INTERNAL_ERROR::format(std::string_view message, std::string_view module, std::string_view file,
                                        int line)
{
    std::string text = "Internal error in ";
    text.append(module);
    text.append(" (");
    text.append(file);
    text.push_back(':');
    text.append(std::to_string(line));
    text.append("): ");
    text.append(message);
    return text;
}

// The previous handler comes back through get_handler, so it is never null: with none installed it
// is the default handler, and passing that back restores the same behaviour.
ZORP_INTERNAL_ERROR::HANDLER ZORP_INTERNAL_ERROR::set_handler(HANDLER handler)
{
    const HANDLER previous = get_handler();
    s_handler = handler;
    return previous;
}

ZORP_INTERNAL_ERROR::HANDLER ZORP_INTERNAL_ERROR::get_handler()
{
    return s_handler != nullptr ? s_handler : &default_handler;
}

void ZORP_INTERNAL_ERROR::throwing_handler(const ZORP_INTERNAL_ERROR_EXCEPTION& report)
{
    // Throws a copy, as `report` refers to a local that unwinding destroys.
    throw report;
}

// The installed handler is one pointer for the whole process, not one per thread, so scopes must
// end in the reverse order of their creation.
ZORP_SCOPED_HANDLER::ZORP_SCOPED_HANDLER(ZORP_INTERNAL_ERROR::HANDLER handler)
    : m_previous(ZORP_INTERNAL_ERROR::set_handler(handler))
{
}

ZORP_SCOPED_HANDLER::~ZORP_SCOPED_HANDLER()
{
    // Also runs when the handler's exception unwinds the scope, so the outer handler is back
    // afterwards.
    ZORP_INTERNAL_ERROR::set_handler(m_previous);
}
