// The deployment's systemd units (server/deploy/) as systemd itself reads
// them: `systemd-analyze verify` finds no unknown setting, no missing
// program and no bad dependency in an instance of each, with the program
// path pointing at this build's server. Skipped where systemd-analyze is
// not installed; the units are not started here (no systemd runs as the
// machine's first process in CI).

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/state/StateTestFolders.h"

namespace zbserver {
namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The output of `command` (standard error too) and its exit status.
std::string RunCommand(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        status = -1;
        return output;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    status = ::pclose(pipe);
    return output;
}

TEST(DeployUnits, EveryUnitPassesSystemdAnalyzeVerify) {
    int status = 0;
    RunCommand("command -v systemd-analyze", status);
    if (status != 0) GTEST_SKIP() << "systemd-analyze is not installed (apt-get install systemd)";
    const zb::testing::TempFolder folder("deploy-units");
    int units = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ZB_DEPLOY_DIR)) {
        if (entry.path().extension() != ".service") continue;
        ++units;
        std::string unit = Read(entry.path());
        for (size_t at = unit.find("/usr/bin/zb_maker_server"); at != std::string::npos;
             at = unit.find("/usr/bin/zb_maker_server", at))
            unit.replace(at, std::string("/usr/bin/zb_maker_server").size(), ZB_MAKER_SERVER_EXECUTABLE);
        const std::string name = entry.path().filename().string();
        std::ofstream(folder.path() / name) << unit;
        // A template is verified through one of its instances.
        const std::string instance =
            name.find("@.") != std::string::npos ? name.substr(0, name.find("@.")) + "@8080.service" : name;
        const std::string output =
            RunCommand("cd '" + folder.path().string() + "' && systemd-analyze verify --man=no '" +
                           (folder.path() / instance).string() + "'",
                       status);
        EXPECT_EQ(status, 0) << name << ":\n" << output;
        EXPECT_EQ(output, "") << name;
    }
    EXPECT_GE(units, 1) << "no unit in " << ZB_DEPLOY_DIR;
}

}  // namespace
}  // namespace zbserver
