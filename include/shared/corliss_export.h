#pragma once

// Symbols are hidden by default; what crosses a library boundary is marked.
// Interface classes carry the mark too, so their type information is shared
// and dynamic_cast works between libraries.
#if defined(__GNUC__) || defined(__clang__)
#define CORLISS_EXPORT __attribute__((visibility("default")))
#else
#define CORLISS_EXPORT
#endif

#define CORLISS_EXTERN_C extern "C" CORLISS_EXPORT
