// The C names that a language or resource library exports.
#pragma once

// A language library exports the language's name; a resource library also exports the root of its
// compiled-in resources (a Qt resource path such as ":/english").
#define QUORVANEL_LANGUAGE_NAME_EXPORT "GetLanguageNameForTervix"
#define QUORVANEL_RESOURCE_ROOT_EXPORT "QuorvanelResourceRoot"

extern "C" {
using GetLanguageNameForTervixFn = const char* (*)();
using QuorvanelResourceRootFn = const char* (*)();
}
