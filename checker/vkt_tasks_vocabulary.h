// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The vocabulary of the host application's tasks file, which holds dialog
// definitions: a "tasks" root, optionally with a "source" script, holding
// "subsystem" elements named by "name", each a container of "dialog"
// elements. The module reads single definitions and never a tasks file;
// the checker and the host's tasks reader take these names from here. They
// extend the definition vocabulary (omba/vkt/vkt_vocabulary.h), in its
// namespace.
//
// Header only and free of Qt and tinyxml2.

namespace vkt_vocabulary {

inline constexpr char k_tasks[] = "tasks";
inline constexpr char k_source[] = "source";
inline constexpr char k_subsystem[] = "subsystem";
inline constexpr char k_name[] = "name";

}  // namespace vkt_vocabulary
