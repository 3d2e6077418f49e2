#pragma once
// The walk through one install script's items in order, remembering the current folder that M
// and C set and what the script does to the names it touches: the folders M makes (with every
// folder above them) and C enters, the files F and G write and J marks, the folders D removes,
// and the install roots (the folders of M and C items with a full name). An item that would
// need a folder where there is a file, a file where there is a folder, a folder that is not
// there, or that passes a link in an install folder, fails when it runs, after the items
// before it wrote their files: the walk finds it first.
//
// What the walk cannot tell from the script it asks the disk, once for each name, through the
// look it is given. The installer walks with each path expanded as the run expands it and
// looks at the disk; mkpack, which cannot expand named paths, walks with each name as written
// (a relative one joined to the current folder as written) and has no disk: it refuses only
// what is missing whatever the machine holds (a folder the script removed, or a folder the
// script never made below a folder an M item made or below a named path).
//
// The names are kept as a tree of components, each stored once as UTF-8, so a script of many
// files deep under a long folder costs a few dozen bytes a file. Standard library only, so both
// link it.

#include "setup/engine/ScriptRules.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class ScriptWalk {
public:
    // What the disk holds at a full path before the install.
    enum class Disk : uint8_t { Unknown, Missing, Folder, File };
    struct Look {
        Disk kind = Disk::Unknown; // links followed
        bool link = false; // the name itself is a link
        bool empty = false; // a folder without entries
    };
    using Looker = std::function<Look(const std::wstring& path)>;

    // Without a look, everything the script does not make is Disk::Unknown.
    explicit ScriptWalk(Looker look = {});
    ScriptWalk(const ScriptWalk&) = delete; // the index refers to its walk
    ScriptWalk& operator=(const ScriptWalk&) = delete;

    // The current folder as the M and C items so far set it; empty before the first.
    const std::wstring& Folder() const { return m_folder; }

    // A path argument of an item whose letter is given, in the walk's form (see above),
    // normalised (ScriptRules::Normalize): the fault the run would meet with it, or
    // Fault::None, what the item does then remembered. absolute: the item's name was a full
    // one, so an M or C item makes its folder an install root.
    ScriptRules::Fault Path(unsigned int letter, const std::wstring& full, bool absolute = true);
    // The path the last fault is about (the missing folder, the link, the file in the way).
    const std::wstring& Where() const { return m_where; }

private:
    enum class State : uint8_t { None, Folder, File, Gone };
    static constexpr uint8_t kMade = 1; // an M item named it
    static constexpr uint8_t kRoot = 2; // an install root
    static constexpr uint8_t kLooked = 4;
    static constexpr uint8_t kLink = 8;
    static constexpr uint8_t kEmpty = 16;
    static constexpr uint32_t kNone = UINT32_MAX;

    struct Node {
        uint32_t parent;
        uint32_t firstChild = kNone;
        uint32_t nextSibling = kNone;
        uint32_t nameAt; // in m_names
        uint16_t nameBytes;
        State state = State::None;
        uint8_t flags = 0;
        Disk disk = Disk::Unknown;
    };
    struct NodeHash {
        const ScriptWalk* walk;
        size_t operator()(uint32_t node) const;
    };
    struct NodeEqual {
        const ScriptWalk* walk;
        bool operator()(uint32_t a, uint32_t b) const;
    };

    // The nodes of path (normalised, not empty) from the top down, made where missing, and
    // where each one's path ends in it (m_ends).
    void Resolve(const std::wstring& path, std::vector<uint32_t>& chain);
    uint32_t Child(uint32_t parent, const std::string& name);
    std::string_view Name(uint32_t node) const;
    // Asks the disk about the node, whose path is m_path up to end, unless it was asked.
    void LookAt(uint32_t node, size_t end);
    // A child the script made and did not remove.
    bool HoldsMade(uint32_t node) const;
    // The fault, about the path of component index of m_path.
    ScriptRules::Fault Fail(ScriptRules::Fault fault, size_t index);

    Looker m_look;
    std::vector<Node> m_nodes;
    std::string m_names;
    std::unordered_set<uint32_t, NodeHash, NodeEqual> m_index;
    std::wstring m_folder;
    std::wstring m_where;
    // The item at hand, kept between items so that their memory is reused.
    std::wstring m_path;
    std::vector<uint32_t> m_chain;
    std::vector<size_t> m_ends;
    std::vector<Disk> m_kinds;
};
