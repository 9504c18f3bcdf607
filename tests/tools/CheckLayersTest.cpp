// The layering check (tools/check_layers.py): it passes on the repository and
// names every upward include of a planted tree, file and line, and fails.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct CheckResult {
    int         status;
    std::string output;
};

CheckResult RunCheck(const std::string& root) {
    const std::string command = "python3 '" BRIX_SOURCE_DIR "/tools/check_layers.py' '" + root + "' 2>/dev/null";
    CheckResult result = {-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 256> buffer;
    size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), got);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(CheckLayers, TheRepositoryIncludesOnlyDownward) {
    const CheckResult result = RunCheck(BRIX_SOURCE_DIR);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 0);
}

TEST(CheckLayers, EveryUpwardIncludeOfAPlantedTreeIsNamedByFileAndLine) {
    const CheckResult result = RunCheck(BRIX_SOURCE_DIR "/tests/tools/layering-fixture");
    EXPECT_EQ(result.status, 1);
    // Same-folder, lower and non-subsystem includes pass; test folders
    // (tests/<subsystem>, tests/<subsystem>_<topic>) keep their subsystem's rank.
    EXPECT_EQ(result.output,
              "objects/Planted.cpp:3: includes drawing/ (above objects/)\n"
              "tests/images/PlantedTest.cpp:2: includes framework/ (above images/)\n"
              "drawing/Mixed.h:5: includes editors/ (above drawing/)\n"
              "tests/sound_output/OutputTest.cpp:3: includes shell/ (above sound/)\n");
}

} // namespace
