#pragma once
// CRscMgr: the resource manager in gp slot 5. Each of its 256 blocks is a byte array holding the
// block's resources back to back and an index from item number to the resource's offset. Strings
// are stored as wide characters with their 0, so a string resource is used in place; variables
// and object words start at multiples of 8. The index holds offset + 1, so 0 still means "never
// defined" while the first resource of a block lies at offset 0.
//
// Files: CRscMgr.cpp (messages, blocks and resources), CRscMgrParse.cpp (the script's lines and
// forms), CRscMgrFiles.cpp (script files and pack items, IMAGE and DATA sources); the script's
// lines and keywords are in RscScript.h.

#include "fwkc/data/RscScript.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/sdk/IServices.h"

#include <string_view>

class CRscMgr : public IMObject {
public:
    static constexpr unsigned int kBlocks = 256;
    // All blocks together never grow past this: a script's VAR lines cannot make the manager
    // exhaust memory, however many blocks they fill.
    static constexpr uint32_t kMaxBytes = 64u << 20;
    // Characters of one script line, and of a quoted file name.
    static constexpr size_t kMaxLine = 4095;
    static constexpr size_t kMaxFileName = FWK_MAX_PATH - 1;

    CRscMgr();
    ~CRscMgr() override;
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    // Messages (CRscMgr.cpp and CRscMgrFiles.cpp).
    MRESULT OnLoadRscFile(void* param);
    MRESULT OnLoadRscMem(void* param);
    MRESULT OnLoadRscText(void* param);
    MRESULT OnRscAdr(void* param);
    MRESULT OnRscDefined(void* param);
    MRESULT OnRscObj(void* param);
    MRESULT OnMakeRsc(void* param);
    MRESULT OnMakeStdRscVars(void* param);
    MRESULT OnEnumPack(void* param);
    MRESULT OnEnumItem(void* param);

    // Blocks and resources (CRscMgr.cpp).
    // Makes the block's array and index when they do not exist yet.
    bool SelectBlock(uint32_t block);
    // Appends bytes zeroed bytes to the block at a multiple of align and points the item at
    // them; null when the block does not exist or the blocks would grow past kMaxBytes.
    unsigned char* AddResource(uint32_t id, uint32_t align, uint64_t bytes);
    bool AddString(uint32_t id, std::wstring_view text);
    bool AddObjectWord(uint32_t id, IMObject* obj);
    // Keeps obj (adopting its reference) in owner and stores its word as the item; 0 when null.
    bool AddKeptObject(uint32_t id, IMObject* obj, IArray* owner);

    // Script text (CRscMgrParse.cpp). Each returns 1 when the parse reached END.
    MRESULT Parse(const wchar_t* text);
    // The parse itself: 0 at END, else the line where it stopped or RSC_PARSE_NO_END.
    uint32_t ParseLines(const wchar_t* text);
    MRESULT ParseUtf8(const char* bytes, size_t n);
    // One line of a form; false ends the parse with 0.
    bool ParseForm(rscscript::Keyword kw, const wchar_t* cursor, rscscript::LineReader& lines);
    bool ParseXpid(const wchar_t* cursor);
    bool ParseMlText(uint32_t id, rscscript::LineReader& lines);
    // The item number of a line: within 0 to 65535, as the full id of the current block.
    bool ScanItem(const wchar_t*& cursor, uint32_t& id);
    bool ScanFileName(const wchar_t*& cursor, wchar_t (&name)[FWK_MAX_PATH]);
    // One log line for input that is refused; the parse then ends with 0.
    void Refuse(const wchar_t* why) const;
    // Passes a store's result on, with a log line when the block refused it.
    bool Stored(bool stored) const;

    // Sources of IMAGE and DATA lines (CRscMgrFiles.cpp).
    IMObject* MakeLineImage(const wchar_t* name);
    IArray* MakeLineData(const wchar_t* name);

    Ref<IArray> m_blocks[kBlocks];
    Ref<IMObject> m_indexes[kBlocks];
    Ref<IArray> m_objects;  // owns the images made for IMAGE lines
    Ref<IArray> m_data;     // owns the byte arrays made for DATA lines
    int32_t m_curBlock = -1;
    uint32_t m_curItem = 0;
    size_t m_curLine = 0;   // line of the parse, for log lines
    uint32_t m_stopLine = 0;  // where the last parse stopped (RSCMGR_PARSE_STOP_LINE)
    wchar_t m_scriptFolder[FWK_MAX_PATH] = {};
    wchar_t m_firstDoc[FWK_MAX_PATH] = {};
    const unsigned char* m_curPack = nullptr;
    uint64_t m_totalBytes = 0;  // bytes of all blocks, padding included
};
