#pragma once
// Running other programs from image tests: their exit status, standard output and standard
// error (whether one is installed: tests/support/NeedProgram.h).

#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <string>
#include <sys/wait.h>

struct ProgramResult {
    int status;
    std::string out;
    std::string err;
};

// Runs a shell command with its output and errors caught in files of a temporary folder.
inline ProgramResult RunProgram(const std::string& command)
{
    TempDir dir;
    std::string line = command + " >" + dir.file("out") + " 2>" + dir.file("err");
    int raw = std::system(line.c_str());
    return { WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileBytes(dir.file("out")),
        ReadFileBytes(dir.file("err")) };
}

// Standard output of a command, or "<failed>" when it exits with another status than 0.
inline std::string Output(const std::string& command)
{
    ProgramResult r = RunProgram(command);
    return r.status == 0 ? r.out : "<failed>";
}
