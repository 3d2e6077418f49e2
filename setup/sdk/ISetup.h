#pragma once
// The installer application's own messages (ids 0x400000xx) and the one constant that the
// package writer (tools/mkpack) and the installer share: the mask of the install password.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

// Runs the install script; posted to the worker queue, handled on the worker thread.
constexpr unsigned int SETUP_INSTALL = MSG_APP_BASE + 0xc9; // 0 -> 0
// Posted by the run to the main queue (slot 11), for the application to show.
constexpr unsigned int SETUP_PROGRESS = MSG_APP_BASE + 0xca; // per mille 0..1000 -> 0
constexpr unsigned int SETUP_DONE = MSG_APP_BASE + 0xcb; // 0 -> 0; the run has ended

// The install password item (command 'A') stores each character of the password combined by
// XOR with this byte; the installer applies the same mask to each character it reads back.
constexpr uint8_t SETUP_PASSWORD_MASK = 0xA5;
