#include "setup/engine/ScriptWalk.h"

#include <string_view>

size_t ScriptWalk::NodeHash::operator()(uint32_t node) const
{
    const Node& n = walk->m_nodes[node];
    return std::hash<std::string_view>()(walk->Name(node)) ^ (size_t { n.parent } * 0x9E3779B97F4A7C15ull);
}

bool ScriptWalk::NodeEqual::operator()(uint32_t a, uint32_t b) const
{
    return walk->m_nodes[a].parent == walk->m_nodes[b].parent && walk->Name(a) == walk->Name(b);
}

ScriptWalk::ScriptWalk(Looker look)
    : m_look(std::move(look))
    , m_index(16, NodeHash { this }, NodeEqual { this })
{
    // Node 0 stands above every path: the first component of each hangs under it.
    m_nodes.push_back(Node { kNone, kNone, kNone, 0, 0, State::Folder, 0, Disk::Folder });
}

std::string_view ScriptWalk::Name(uint32_t node) const
{
    const Node& n = m_nodes[node];
    return std::string_view(m_names).substr(n.nameAt, n.nameBytes);
}

uint32_t ScriptWalk::Child(uint32_t parent, const std::string& name)
{
    // The name is put where a new node's would go and looked up as that node; found, both
    // are taken back.
    const auto at = static_cast<uint32_t>(m_names.size());
    m_names += name;
    const auto probe = static_cast<uint32_t>(m_nodes.size());
    m_nodes.push_back(Node { parent, kNone, kNone, at, static_cast<uint16_t>(name.size()) });
    auto found = m_index.find(probe);
    if (found != m_index.end()) {
        m_nodes.pop_back();
        m_names.resize(at);
        return *found;
    }
    m_index.insert(probe);
    m_nodes[probe].nextSibling = m_nodes[parent].firstChild;
    m_nodes[parent].firstChild = probe;
    return probe;
}

void ScriptWalk::Resolve(const std::wstring& path, std::vector<uint32_t>& chain)
{
    chain.clear();
    m_ends.clear();
    uint32_t node = 0;
    std::string name;
    auto step = [&](std::wstring_view part, size_t end) {
        name.clear();
        ScriptRules::AppendOsBytes(name, part);
        // A name longer than a node holds is refused before the walk (kMaxNameBytes); it is
        // cut here only so that the tree stays whole.
        if (name.size() > UINT16_MAX)
            name.resize(UINT16_MAX);
        node = Child(node, name);
        chain.push_back(node);
        m_ends.push_back(end);
    };
    // A full path's leading '/' is the root, a component with an empty name.
    size_t start = 0;
    if (path[0] == L'/') {
        step(L"", 1);
        start = 1;
    }
    for (size_t i = start; start < path.size() && i <= path.size(); ++i) {
        if (i < path.size() && path[i] != L'/')
            continue;
        step(std::wstring_view(path).substr(start, i - start), i);
        start = i + 1;
    }
}

void ScriptWalk::LookAt(uint32_t node, size_t end)
{
    Node& n = m_nodes[node];
    if (!m_look || (n.flags & kLooked))
        return;
    Look look = m_look(m_path.substr(0, end));
    n.flags |= kLooked;
    n.disk = look.kind;
    if (look.link)
        n.flags |= kLink;
    if (look.empty)
        n.flags |= kEmpty;
}

bool ScriptWalk::HoldsMade(uint32_t node) const
{
    for (uint32_t c = m_nodes[node].firstChild; c != kNone; c = m_nodes[c].nextSibling) {
        if (m_nodes[c].state == State::Folder || m_nodes[c].state == State::File)
            return true;
    }
    return false;
}

ScriptRules::Fault ScriptWalk::Fail(ScriptRules::Fault fault, size_t index)
{
    m_where = m_path.substr(0, m_ends[index]);
    return fault;
}

ScriptRules::Fault ScriptWalk::Path(unsigned int letter, const std::wstring& full, bool absolute)
{
    using ScriptRules::Fault;
    m_where.clear();
    m_path = ScriptRules::Normalize(full);
    if (m_path.empty())
        return Fault::Empty;
    std::vector<uint32_t>& chain = m_chain;
    Resolve(m_path, chain);
    const size_t n = chain.size();
    const size_t last = n - 1;
    const bool folderItem = ScriptRules::SetsFolder(letter);
    const bool fileItem = ScriptRules::NamesFile(letter);

    // What stands at each component now, from the top down: below a name that is missing
    // nothing is there; the disk is looked at only above that.
    m_kinds.assign(n, Disk::Unknown);
    size_t root = n; // the deepest install root at or above the path
    for (size_t i = 0; i < n; ++i) {
        Node& node = m_nodes[chain[i]];
        if (node.flags & kRoot)
            root = i;
        const Disk above = i ? m_kinds[i - 1] : Disk::Folder;
        if (above == Disk::Missing || above == Disk::File) {
            m_kinds[i] = Disk::Missing;
            continue;
        }
        switch (m_nodes[chain[i]].state) {
        case State::Folder:
            m_kinds[i] = Disk::Folder;
            break;
        case State::File:
            m_kinds[i] = Disk::File;
            break;
        case State::Gone:
            m_kinds[i] = Disk::Missing;
            break;
        case State::None:
            LookAt(chain[i], m_ends[i]);
            m_kinds[i] = m_nodes[chain[i]].disk;
            break;
        }
    }

    // The run refuses a link at or below an install root, a link at a file's own name, and a
    // new root that is a link.
    for (size_t i = root; i < n; ++i) {
        if (m_kinds[i] != Disk::Missing && (m_nodes[chain[i]].flags & kLink))
            return Fail(Fault::LinkInFolder, i);
    }
    if ((fileItem || (letter == 'M' && absolute)) && m_kinds[last] != Disk::Missing
        && (m_nodes[chain[last]].flags & kLink))
        return Fail(Fault::LinkInFolder, last);
    if (!folderItem && !fileItem && letter != 'D')
        return Fault::None; // only looked at

    // A file in the way of a folder, the target of M and C included.
    const size_t folders = folderItem ? n : last;
    for (size_t i = 0; i < folders; ++i) {
        if (m_kinds[i] == Disk::File)
            return Fail(m_nodes[chain[i]].state == State::File ? Fault::FolderOverFile
                                                                : Fault::FolderOverDiskFile,
                i);
    }
    if (letter == 'D') {
        // The run removes the folder only when it is empty: one that holds what the script
        // made, or what stood there before, stays; so does a link.
        Node& node = m_nodes[chain[last]];
        const bool looked = node.flags & kLooked;
        const bool emptyBefore = !looked || node.disk == Disk::Missing || (node.flags & kEmpty);
        if (m_kinds[last] == Disk::Folder && !(node.flags & kLink) && emptyBefore
            && !HoldsMade(chain[last])) {
            node.state = State::Gone;
            node.flags &= static_cast<uint8_t>(~kMade);
        }
        return Fault::None;
    }

    // A folder that must be there (C's own, or one a file is written into) and is not: gone,
    // missing on the disk, or, without a disk, one the script never made below a folder an M
    // item made or below a named path (the system gives the named path's own folder, not
    // what lies under it).
    const size_t needed = letter == 'M' ? 0 : (letter == 'C' ? n : last);
    const bool underNamedPath = !m_look && Name(chain[0]).starts_with('%');
    bool belowMade = false;
    for (size_t i = 0; i < needed; ++i) {
        if (m_kinds[i] == Disk::Missing)
            return Fail(Fault::MissingFolder, i);
        if (m_kinds[i] == Disk::Unknown && (belowMade || (underNamedPath && i > 0))
            && m_nodes[chain[i]].state == State::None)
            return Fail(Fault::MissingFolder, i);
        belowMade = belowMade || (m_nodes[chain[i]].flags & kMade);
    }
    if (fileItem && m_kinds[last] == Disk::Folder)
        return Fail(m_nodes[chain[last]].state == State::Folder ? Fault::FileOverFolder
                                                                 : Fault::FileOverDiskFolder,
            last);
    // A file is marked where the disk shows none (without a disk, a file of an earlier version
    // may stand in a folder the script makes again).
    if (letter == 'J' && m_kinds[last] == Disk::Missing)
        return Fail(Fault::MissingFile, last);

    // What the item makes: every folder above it, and its own folder or file.
    for (size_t i = 0; i < last; ++i)
        m_nodes[chain[i]].state = State::Folder;
    Node& target = m_nodes[chain[last]];
    if (fileItem) {
        target.state = State::File;
        return Fault::None;
    }
    target.state = State::Folder;
    if (letter == 'M')
        target.flags |= kMade;
    if (absolute)
        target.flags |= kRoot;
    m_folder = m_path;
    return Fault::None;
}
