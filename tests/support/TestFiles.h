#pragma once
// File helpers for tests: a private temporary folder per test, and plain reads and writes
// that do not go through the code under test.

#include <string>

// A wide file name as the UTF-8 bytes the operating system takes.
std::string NarrowName(const wchar_t* name);
std::wstring WideName(const std::string& utf8);

// A new empty folder under the system's temporary folder, removed with its contents when the
// object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    std::wstring wfile(const std::string& name) const { return WideName(file(name)); }

private:
    std::string m_path;
};

std::string ReadFileBytes(const std::string& path, bool* ok = nullptr);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
