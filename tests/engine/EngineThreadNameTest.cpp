// The engine's thread can be found by its name in top and /proc.

#include "CoupledGame.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

// The name of every thread of this process, by thread id.
std::map<pid_t, std::string> ThreadNames() {
    std::map<pid_t, std::string> names;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return names;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        names[pid_t(std::stol(entry->d_name))] = name;
    }
    closedir(tasks);
    return names;
}

TEST(EngineThread, IsTheOneThreadNamedAfterTheEngine) {
    // The kernel keeps 15 bytes of a thread's name: "brettwerk-engine" shows so.
    const std::string shown = "brettwerk-engin";
    CoupledGame game;
    game.SetComputerPlaysWhite(true);
    game.ServeUntilParked();
    const auto names = ThreadNames();
    ASSERT_TRUE(names.count(game.Thread()->ThreadId())) << "engine thread " << game.Thread()->ThreadId();
    EXPECT_EQ(names.at(game.Thread()->ThreadId()), shown);
    int named = 0;
    for (const auto& [tid, name] : names) named += name == shown;
    EXPECT_EQ(named, 1);
    EXPECT_NE(names.at(getpid()), shown); // the main thread keeps the program's name
}

} // namespace
