// The installed game against the build tree's: "cmake --install" of this
// build into a read-only prefix, and a program folder laid out as the build
// tree's (the program beside a "Data" of the shipped files); each is run with
// "/exit" (a whole load, no play) from the image cache its first run left -
// the installed one's in the preferences folder, the build tree's in its own
// "Data". Both runs of each turn share the home and preferences folder.
// installed_over_tree is the ratio of their times (the goal: at most 1.1).
// Run pinned to one core, e.g.
//   taskset -c 2 build/bench/bench/bench_shell_install --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(BRIX_BUILD_DIR) / "install-bench";

__attribute__((constructor(101))) void SetBenchEnvironment() {
    setenv("HOME", (kRoot / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (kRoot / "xdg").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
}

using Clock = std::chrono::steady_clock;

// The program with its arguments, output discarded; the exit code.
int Run(const std::vector<std::string>& argv) {
    const pid_t child = fork();
    if (child == 0) {
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr))
            _exit(122);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(121);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void SetWritable(const fs::path& folder, bool writable) {
    std::error_code ignored;
    const fs::perms write = writable ? fs::perms::owner_write
                                     : fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const auto options = writable ? fs::perm_options::add : fs::perm_options::remove;
    fs::permissions(folder, write, options, ignored);
    for (auto it = fs::recursive_directory_iterator(folder, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        if (!it->is_symlink(ignored))
            fs::permissions(it->path(), write, options, ignored);
}

// The installed program and the build tree's, made once; empty on failure.
struct CPrograms {
    std::string installed, tree;
};

CPrograms MakePrograms() {
    std::error_code ignored;
    if (fs::exists(kRoot, ignored))
        SetWritable(kRoot, true);
    fs::remove_all(kRoot, ignored);
    fs::create_directories(kRoot / "home");
    fs::create_directories(kRoot / "xdg");
    if (Run({BRIX_CMAKE, "--install", BRIX_BUILD_DIR, "--prefix", (kRoot / "prefix").string()}) != 0)
        return {};
    SetWritable(kRoot / "prefix", false);
    // The build tree: the program beside "Data", whose entries are the shipped
    // ones but for a cache of its own.
    const fs::path data = fs::path(BRIX_SOURCE_DIR) / "data";
    fs::create_directories(kRoot / "tree" / "Data" / "Cache");
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename() != "Cache")
            fs::create_symlink(entry.path(), kRoot / "tree" / "Data" / entry.path().filename());
    std::error_code error;
    fs::create_hard_link(BRIX_PROGRAM, kRoot / "tree" / "Brixelon", error);
    if (error)
        fs::copy_file(BRIX_PROGRAM, kRoot / "tree" / "Brixelon", error);
    if (error)
        return {};
    return {(kRoot / "prefix" / "bin" / "brixelon").string(), (kRoot / "tree" / "Brixelon").string()};
}

// A read-only tree left behind would keep a plain user from removing the build folder.
struct CRemovedAtEnd {
    ~CRemovedAtEnd() {
        std::error_code ignored;
        SetWritable(kRoot, true);
        fs::remove_all(kRoot, ignored);
    }
};

void BM_InstalledAgainstBuildTreeExit(benchmark::State& state) {
    const CRemovedAtEnd removed;
    const CPrograms programs = MakePrograms();
    if (programs.installed.empty()) {
        state.SkipWithError("the game could not be installed");
        return;
    }
    // First runs fill the caches, and show that both run at all.
    if (Run({programs.tree, "/exit"}) != 0 || Run({programs.installed, "/exit"}) != 0) {
        state.SkipWithError("a /exit run did not end with 0");
        return;
    }
    double installed = 0.0, tree = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const int treeResult = Run({programs.tree, "/exit"});
        const Clock::time_point middle = Clock::now();
        const int installedResult = Run({programs.installed, "/exit"});
        const Clock::time_point end = Clock::now();
        if (treeResult != 0 || installedResult != 0)
            state.SkipWithError("a /exit run did not end with 0");
        tree += std::chrono::duration<double>(middle - start).count();
        installed += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
    }
    const double runs = state.iterations() ? double(state.iterations()) : 1.0;
    state.counters["installed_s"] = installed / runs;
    state.counters["tree_s"] = tree / runs;
    state.counters["installed_over_tree"] = tree > 0.0 ? installed / tree : 0.0;
}
BENCHMARK(BM_InstalledAgainstBuildTreeExit)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
