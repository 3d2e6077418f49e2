/*
 * Answers five file messages from the real disk through ReadFileBytes and WriteFileBytes, with
 * wide names turned into UTF-8 by NarrowName. Those five return before RecordingObject::Msg is
 * reached, so CountOf stays 0 for them and canned answers do not apply; the default branch records
 * the rest.
 */
#include "tests/support/ServicesDouble.h"

#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"
#include "tests/support/TestFiles.h"

#include <cstring>
#include <cwchar>

MRESULT ServicesDouble::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case SVC_FULL_FILE_NAME: {
        auto* rec = static_cast<MSGS_SvcFullFileName*>(param);
        // Input and output may be the same buffer, which wcsncpy must not be given. It also leaves
        // a full buffer unterminated, hence the explicit zero after it.
        if (rec->output != rec->input) {
            std::wcsncpy(rec->output, rec->input, FWK_MAX_PATH - 1);
            rec->output[FWK_MAX_PATH - 1] = 0;
        }
        return reinterpret_cast<MRESULT>(rec->output);
    }
    case SVC_LOAD_FILE: {
        auto* rec = static_cast<MSGS_SvcLoadFile*>(param);
        *rec->block = nullptr;
        bool ok = false;
        std::string bytes = ReadFileBytes(NarrowName(rec->name), &ok);
        if (!ok)
            return 0;
        // Two zero bytes follow the content but are not counted: a 3-byte file gets a 5-byte block
        // and byteCount 3.
        auto* block = static_cast<unsigned char*>(SysMemAlloc(bytes.size() + 2));
        if (!block)
            return 0;
        std::memcpy(block, bytes.data(), bytes.size());
        block[bytes.size()] = block[bytes.size() + 1] = 0;
        *rec->block = block;
        *rec->byteCount = static_cast<uint32_t>(bytes.size());
        return 1;
    }
    case SVC_SAVE_FILE: {
        auto* rec = static_cast<MSGS_SvcSaveFile*>(param);
        std::string bytes(static_cast<const char*>(rec->data), rec->byteCount);
        return WriteFileBytes(NarrowName(rec->name), bytes) ? 1 : 0;
    }
    case SVC_LOAD_TEXT_FILE: {
        bool ok = false;
        std::string bytes = ReadFileBytes(NarrowName(static_cast<const wchar_t*>(param)), &ok);
        return ok ? reinterpret_cast<MRESULT>(MakeStr(bytes.c_str())) : 0;
    }
    case SVC_SAVE_TEXT_FILE: {
        auto* rec = static_cast<MSGS_SvcSaveTextFile*>(param);
        auto* text = reinterpret_cast<const wchar_t*>(rec->text->Msg(STR_GET_TEXT_W, nullptr));
        return WriteFileBytes(NarrowName(rec->name), NarrowName(text)) ? 1 : 0;
    }
    default:
        return RecordingObject::Msg(msg, param);
    }
}
