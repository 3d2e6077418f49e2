#pragma once
// Interface 0x05: the system object (gp slot 1) and the notices that services receive from it.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

class ISystem : public IMObject {};

constexpr unsigned int SYSTEM_GET_VERSION = 0x0500;       // -> wide text, first line "version 0381"
constexpr unsigned int SYSTEM_QUIT = 0x0501;              // to the window manager too: ends the event loop
constexpr unsigned int SYSTEM_SHUTDOWN_NOTICE = 0x0502;   // received by services during shutdown
constexpr unsigned int SYSTEM_TIME = 0x0503;              // int64_t*: local time, ticks since 1601
constexpr unsigned int SYSTEM_LOCAL_TIME_DELTA = 0x0504;  // int64_t*: UTC minus local time
constexpr unsigned int SYSTEM_IS_SHUTTING_DOWN = 0x0505;
// Computes the named paths again (slot 37: the product's data-folder name) and makes the data
// folders; a nonzero param computes the names only and makes nothing.
constexpr unsigned int SYSTEM_INIT_SPECIAL_PATHS = 0x0509;
constexpr unsigned int SYSTEM_WAKE_MAIN_LOOP = 0x050a;    // answered by the window manager
constexpr unsigned int SYSTEM_MEM_ALLOC = 0x050b;         // byte count -> block or 0
constexpr unsigned int SYSTEM_MEM_RESIZE = 0x050c;        // MSGS_SysMemResize* -> block or 0
constexpr unsigned int SYSTEM_MEM_FREE = 0x050d;          // block -> 0
constexpr unsigned int SYSTEM_MEM_USAGE = 0x050e;
constexpr unsigned int SYSTEM_START_TIMER = 0x050f;       // MSGS_SysStartTimer* -> timer handle or 0
constexpr unsigned int SYSTEM_STOP_TIMER = 0x0510;        // timer handle -> 0
constexpr unsigned int SYSTEM_GET_ENV_VAR = 0x0513;       // wide name -> new IStr, empty if unset

// Console: standard input and output of the process, UTF-8 on the wire.
constexpr unsigned int SYSTEM_KEY_OUT = 0x0514;           // character value -> 0
constexpr unsigned int SYSTEM_KEY_IN = 0x0515;            // echo flag -> character, or WEOF
constexpr unsigned int SYSTEM_LINE_OUT = 0x0516;          // wide text -> 0
constexpr unsigned int SYSTEM_LINE_IN = 0x0517;           // wide buffer of FWK_MAX_PATH -> 0
constexpr unsigned int SYSTEM_SHIFT_DOWN = 0x0518;
constexpr unsigned int SYSTEM_CTRL_DOWN = 0x0519;
constexpr unsigned int SYSTEM_ALT_DOWN = 0x051a;
constexpr unsigned int SYSTEM_IS_KEY = 0x051b;

constexpr unsigned int SYSTEM_GET_MAIN_THREAD = 0x051c;
constexpr unsigned int SYSTEM_IS_MAIN_THREAD = 0x051d;

// Files. Names are wide text; they reach the operating system as UTF-8.
constexpr unsigned int SYSTEM_F_EXIST = 0x051e;           // wide name -> 1 or 0
constexpr unsigned int SYSTEM_F_DELETE = 0x051f;          // wide name -> 0 removed, 1 not
constexpr unsigned int SYSTEM_F_SIZE = 0x0520;            // wide name -> low 32 bits of size, or 0
constexpr unsigned int SYSTEM_F_READ_ONLY = 0x0521;
constexpr unsigned int SYSTEM_F_OPEN = 0x0522;            // wide name ("~": home) -> fd or -1
constexpr unsigned int SYSTEM_F_OPEN_RO = 0x0523;         // wide name ("~": home) -> fd or -1
constexpr unsigned int SYSTEM_F_CREATE = 0x0524;          // MSGS_SysFileMode* -> descriptor or -1
constexpr unsigned int SYSTEM_F_READ = 0x0525;            // MSGS_SysFileIo* -> bytes read or -1
constexpr unsigned int SYSTEM_F_WRITE = 0x0526;           // MSGS_SysFileIo* -> 1 all written or 0
constexpr unsigned int SYSTEM_F_SEEK = 0x0527;            // MSGS_SysFileSeek* -> 1 or 0
constexpr unsigned int SYSTEM_F_CLOSE = 0x0528;           // descriptor value -> 0
constexpr unsigned int SYSTEM_FILE_TIME = 0x0529;         // MSGS_SysFileTime* -> 1, 0 if missing
constexpr unsigned int SYSTEM_SET_FILE_TIME = 0x052a;
constexpr unsigned int SYSTEM_SET_FILE_FLAGS = 0x052b;    // MSGS_SysFileMode* -> 0 or errno
constexpr unsigned int SYSTEM_GET_FILE_FLAGS = 0x052c;
constexpr unsigned int SYSTEM_F_RENAME = 0x052d;          // MSGS_SysFileRename* -> 0 or -1
constexpr unsigned int SYSTEM_GET_TEMP_NAME = 0x052e;     // wide buffer of FWK_MAX_PATH -> 0

// Folders.
constexpr unsigned int SYSTEM_CUR_DIR = 0x0532;           // -> wide text of the current folder
constexpr unsigned int SYSTEM_CHG_CUR_DIR = 0x0533;       // wide path -> 1 or 0
constexpr unsigned int SYSTEM_MK_DIR = 0x0534;            // wide path -> 1 or 0
constexpr unsigned int SYSTEM_RM_DIR = 0x0535;            // wide path -> 0 or errno
constexpr unsigned int SYSTEM_SCAN_DIR = 0x0536;          // MSGS_SysScanDir* -> its depth
constexpr unsigned int SYSTEM_IS_DIR = 0x0537;            // wide path -> 1 or 0
constexpr unsigned int SYSTEM_ENUM_DRIVES = 0x0538;
constexpr unsigned int SYSTEM_ENUM_DRIVE_NAME = 0x0539;
constexpr unsigned int SYSTEM_SCAN_DIR_CB = 0x053a;       // the usual report id of a scan

constexpr unsigned int SYSTEM_NOTIFY_ALL = 0x0546;
constexpr unsigned int SYSTEM_NOTIFY = 0x0547;
constexpr unsigned int SYSTEM_SET_PTR = 0x0548;
constexpr unsigned int SYSTEM_CLEAR_PTR = 0x0549;         // uintptr_t*: the word is cleared
constexpr unsigned int SYSTEM_START_CON_RUN_LOOP = 0x054a;
constexpr unsigned int SYSTEM_STOP_CON_RUN_LOOP = 0x054b;
constexpr unsigned int SYSTEM_LOAD_LIB = 0x0551;          // wide path of a ".so" -> handle or 0
constexpr unsigned int SYSTEM_UNLOAD_LIB = 0x0552;
constexpr unsigned int SYSTEM_RUN_EXE = 0x0553;
constexpr unsigned int SYSTEM_GET_LOCAL_IP_ADR = 0x0555;
constexpr unsigned int SYSTEM_GET_USER_INFO = 0x0556;
constexpr unsigned int SYSTEM_GET_CMD_LINE_ARGS = 0x0557; // int32_t* count -> 32 wide texts
constexpr unsigned int SYSTEM_GET_MAC_ADR = 0x0558;       // uint8_t** (6-byte buffer) -> 1 or 0
constexpr unsigned int SYSTEM_GET_NAMED_PATH = 0x0559;    // MSGS_SysNamedPath*
constexpr unsigned int SYSTEM_GET_APP_VERSION = 0x055a;   // answered by the application object
constexpr unsigned int SYSTEM_GET_APP_DATE = 0x055b;      // answered by the application object
constexpr unsigned int SYSTEM_APND_NAMED_PATHS = 0x055c;  // IStr*: appends the named-path report
constexpr unsigned int SYSTEM_GET_COMMAND_LINE = 0x055d;  // -> new IStr
constexpr unsigned int SYSTEM_GET_APP_NAME = 0x055e;      // answered by the application object
constexpr unsigned int SYSTEM_PACKMGR_CREATED = 0x0568;
constexpr unsigned int SYSTEM_SET_FILE_BUNDLE = 0x05be;
constexpr unsigned int SYSTEM_SET_ERROR = 0x05e7;         // u32 -> 0
constexpr unsigned int SYSTEM_GET_ERROR = 0x05e8;         // -> the framework error code
constexpr unsigned int SYSTEM_SHUTDOWN = 0x05e9;

// SYSTEM_START_TIMER: a repeating run-loop timer that sends msg with param to target, first one
// interval after the start. One request for every caller, the system object's timers and the
// window manager's alike; the flag is kept with the timer (a word, so that a reader of its low
// byte sees the same 0 or 1).
struct MSGS_SysStartTimer {
    IMObject* target;
    uint32_t msg;
    double interval;  // seconds
    uint32_t flag;
    void* param;
};

struct MSGS_SysMemResize {
    void* block;
    uint32_t byteCount;
};

// SYSTEM_F_CREATE and SYSTEM_SET_FILE_FLAGS; mode 0 stands for 0666.
struct MSGS_SysFileMode {
    const wchar_t* name;
    uint32_t mode;
};

// SYSTEM_F_READ and SYSTEM_F_WRITE.
struct MSGS_SysFileIo {
    int32_t fd;
    void* buffer;
    uint32_t count;
};

// SYSTEM_F_SEEK origins; any other value counts from the start.
constexpr uint32_t SYSTEM_SEEK_SET = 0;
constexpr uint32_t SYSTEM_SEEK_CUR = 1;
constexpr uint32_t SYSTEM_SEEK_END = 2;

struct MSGS_SysFileSeek {
    int32_t fd;
    int32_t offset;  // sign-extended
    uint32_t origin;
};

// SYSTEM_FILE_TIME: the modification time in 100-ns ticks since 1 January 1601 (UTC).
struct MSGS_SysFileTime {
    const wchar_t* name;
    int64_t* time;
};

struct MSGS_SysFileRename {
    const wchar_t* oldName;
    const wchar_t* newName;
};

// SYSTEM_SCAN_DIR: reports each entry of folder to target with msg and a MSGS_SysScanEntry.
struct MSGS_SysScanDir {
    IMObject* target;
    uint32_t msg;
    const wchar_t* folder;   // expanded by the services toolbox, unless asGiven
    const wchar_t* pattern;  // "*.*" reports every file
    uint8_t recurse;
    uint32_t depth;          // given to the entries of this folder; sub-folders get depth + 1
    uint8_t asGiven = 0;     // 1: folder is a full path as the file system spells it (from a scan)
};

// Flags of a scan entry.
constexpr uint32_t SCAN_DEVICE = 1;       // added to SCAN_FILE for a character or block device
constexpr uint32_t SCAN_DIR_BEGIN = 4;    // a folder, before its contents
constexpr uint32_t SCAN_FILE = 8;         // anything that is not a folder (links included)
constexpr uint32_t SCAN_DIR_END = 32;     // the same folder, after its contents

struct MSGS_SysScanEntry {
    const wchar_t* path;  // full path, valid during the call
    uint32_t flags;
    uint32_t depth;
};

// SYSTEM_GET_NAMED_PATH.
struct MSGS_SysNamedPath {
    const wchar_t* name;  // with its "%"; letters a to z compare folded
    wchar_t* dest;        // FWK_MAX_PATH characters, or null for the stored value
};

// SYSTEM_GET_USER_INFO: both are cleared.
struct MSGS_SysUserInfo {
    void** a;
    uint32_t* b;
};

// Creates the system object (gp slot 1), which builds the whole core in its constructor.
ISystem* MakeCSystemMac(int argc, char** argv);
// The start of a program without a window layer: creates the system object, which stays only
// in gp slot 1; returns the framework error code (0 when start-up succeeded).
unsigned int InitConApp(int argc, char** argv);
