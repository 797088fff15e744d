// Why a file could not be read or written, in the build's language: the run-time reports
// its failures with a kind and the system's error number, and the texts come from here.
#pragma once

#include <string>

#include "runtime/fileio/atomic_file.h"
#include "runtime/fileio/varfile.h"
#include "shell/strings.h"

namespace shell {

// The system's error number `err` (errno) as a sentence of `st`; numbers without a text of
// their own give st.sys_other with the number.
std::u16string system_reason(const Strings& st, int err);

// Why a save was refused or failed.
std::u16string save_reason(const Strings& st, const rt::SaveError& e);

// Why a parameter file could not be loaded.
std::u16string load_reason(const Strings& st, const rt::LoadError& e);

}  // namespace shell
