#pragma once
// A system library opened when first needed instead of at start-up, for the large ones only some runs
// use (the HTTP client and its TLS chain, the audio codecs, the fonts and HTML parser).
#include <string>

#include "engine/base/Result.h"

namespace eng {

class SharedLibrary {
public:
    // Opens SONAME ("libcurl.so.4"), or says why it cannot be loaded; first waits for the pools still
    // starting their threads (waitForPoolStarts).
    Result<void> open(const char* soname);
    // Points *FUNCTION at the library's NAME (null if it has none), or says that it has no such function.
    template <class F>
    Result<void> find(const char* name, F** function) {
        Result<void*> found = address(name);
        *function = reinterpret_cast<F*>(found.value());
        return found ? Result<void>::success() : Result<void>::failure(found.error());
    }

private:
    Result<void*> address(const char* name) const;
    void* handle_ = nullptr;
};

// Loads made off the main loop wait while the engine draws its first frame: a library loading beside
// it (the HTTP client's thirty) held that frame's drawing threads up by some 9 ms. The engine holds
// them from its start until its first frame is drawn or its first tick is over; a load waits at most
// kMostHeldMs, so that nothing can wait on a hold no one releases.
inline constexpr int kMostHeldMs = 200;
void holdBackgroundLoads();
void releaseBackgroundLoads();
void waitForBackgroundLoads();

// TABLE, a struct of function pointers, filled from SONAME once for the whole program:
// FILL(library, table) finds the functions, or says which one is missing. Every call gives the first
// one's answer: the table, or why it could not be loaded.
// The answer is never destroyed: a thread left loading when its owner went may read it while the
// process ends.
template <class Table, class Fill>
const Result<const Table*>& loadOnce(const char* soname, Fill fill) {
    static Table table;
    // A static's initialisation runs once; a thread that comes meanwhile waits for it.
    static const Result<const Table*>* const loaded = [&] {
        static SharedLibrary library;
        Result<void> filled = library.open(soname);
        if (filled) filled = fill(library, table);
        return new Result<const Table*>(filled ? Result<const Table*>::success(&table)
                                               : Result<const Table*>::failure(filled.error()));
    }();
    return *loaded;
}

}  // namespace eng
