#pragma once
// A gfxprobe command: its name, its operands and the function that runs it. A command prints
// its result on standard output and, when it fails, one line on standard error; it returns
// the exit status. New commands add a source file and a line to the table in GfxProbe.cpp.

#include <string>

struct ProbeCommand {
    const char* name;
    const char* operands; // for the usage line
    int operandCount;
    int (*run)(char** operands);
};

// The file name of an operand as the framework takes it (UTF-8 bytes from the system).
std::wstring ProbeFileName(const char* operand);
// Writes "gfxprobe: " and the text as one line on standard error; returns exit status 1.
int ProbeFail(const std::string& text);

// The image commands (ImageCommands.cpp).
int RunDump(char** operands);
int RunConvert(char** operands);
// The drawing script command (DrawCommand.cpp).
int RunDraw(char** operands);
