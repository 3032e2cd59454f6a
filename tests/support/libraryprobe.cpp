// A shared library that says when it is loaded: its constructor writes the
// file that QX_PROBE_MARKER names. It has no SQLite entry point, so SQLite
// reports an error after loading it; the marker shows the load happened.
#include <cstdio>
#include <cstdlib>

__attribute__((constructor)) static void MarkLoaded() {
    const char* path = std::getenv("QX_PROBE_MARKER");
    if (!path || !*path) return;
    if (std::FILE* f = std::fopen(path, "w")) {
        std::fputs("loaded\n", f);
        std::fclose(f);
    }
}
