// Forwarding to a VISA library installed on the machine, loaded at run time.
#pragma once

#include "platform/visa/backend.h"

#include <string>
#include <vector>

namespace visa {

// ZEMPRA_VISA_SYSTEM: "first" (default: an installed library's resources come before the
// built-in ones), "last" (after them) or "off". ZEMPRA_VISA_LIBRARY: the library to load
// instead of the usual names.
constexpr const char* kSystemOrderEnvironment = "ZEMPRA_VISA_SYSTEM";
constexpr const char* kSystemLibraryEnvironment = "ZEMPRA_VISA_LIBRARY";

// True when the system backend goes before the built-in ones in the default order.
bool systemBackendFirst();

// A system backend that tries the given libraries in order, on first use.
std::shared_ptr<Backend> makeSystemBackend(std::vector<std::string> libraries);

// The usual names of an installed VISA library on this platform.
std::vector<std::string> systemLibraryNames();

}   // namespace visa
