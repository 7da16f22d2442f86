/*
 * Keeps the registry's one table and turns type information into readable names.
 */
#include "app/LocatorKit.h"

#include <cxxabi.h>

#include <cstdlib>

std::string LocatorKit::FullTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    // The demangler's buffer comes from malloc; name already holds a copy.
    std::free(demangled);
    return name;
}

std::unordered_map<std::type_index, LocatorKit::Entry>& LocatorKit::Entries() {
    static std::unordered_map<std::type_index, Entry> entries;
    return entries;
}
