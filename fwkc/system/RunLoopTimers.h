#pragma once
// The framework's thin layer over the main run loop: the timer manager's base timer, repeating
// system timers that send a message to an object, the wake-up source through which the main
// message queue is dispatched when there is no window manager to wake, and running and stopping
// the loop in a program without a window layer. Timers and sources live on the main run loop,
// so every callback runs on the thread that runs it.

#include "fwkc/sdk/ISystem.h"

#include <cstdint>

// A timer of the main run loop; 0 is none.
using RunLoopTimer = uint64_t;

// A repeating timer, first fire one interval from now; info 0 ticks the timer manager (slot 30),
// otherwise info is a system-timer record (SystemStartTimer).
RunLoopTimer AddRunLoopTimer(double seconds, void* info);
void RemoveRunLoopTimer(RunLoopTimer timer);
// The callback of every timer made by AddRunLoopTimer.
void timerHandler(void* info);

// Makes the wake-up source, then the timer manager's base timer of ms milliseconds.
RunLoopTimer TMgrStartBaseTimer(unsigned int ms);
// Takes a base timer off the run loop; it never fires again.
void TMgrStopBaseTimer(RunLoopTimer timer);

// Makes the wake-up source; it replaces (and removes) the one made before.
void AddRunLoopWakeup();
// The source's callback: dispatches the main message queue (slot 11).
void wakeupCallback(void* info);
// Any thread: signals the wake-up source, so the main loop dispatches the main queue.
void RunLoopWakeup();

// SYSTEM_START_TIMER: returns the timer's record as its handle, or null.
void* SystemStartTimer(const MSGS_SysStartTimer* request);
// SYSTEM_STOP_TIMER: the timer never fires again and its record is freed; 0. A second stop of
// the same record, or a handle that is no running system timer's, does nothing.
MRESULT SystemStopTimer(void* record);

// SYSTEM_START_CON_RUN_LOOP: runs the main loop until it is stopped.
void StartConRunLoop();
// SYSTEM_STOP_CON_RUN_LOOP: ends the innermost run of the main loop.
void StopConRunLoop();
// True while a run of the main loop is in progress.
bool ConRunLoopRunning();
