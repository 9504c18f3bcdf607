// The address sanitizer's defaults for every harness (linked once into each
// program). A freed block waits in quarantine before it is handed out again, so
// a use after free is seen; the default quarantine of 256 MB, cycled through by
// inputs that each allocate little, keeps every allocation on memory long out
// of the caches and costs the page faults of a heap that large: the harness
// then runs at about half its speed. 32 MB still holds what dozens of inputs
// free. Freed memory is never handed back to the system either: each hand-back
// flushes the address translations of every processor, and the next inputs
// fault the same pages in again. ASAN_OPTIONS given at run time override these.

extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=32:allocator_release_to_os_interval_ms=-1";
}
