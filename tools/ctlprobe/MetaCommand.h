#pragma once
// ctlprobe meta SLOT: starts the window system headless and prints the properties of the
// service in gp slot SLOT as the metadata manager saves them, one "name=value" line each.
// Further arguments are ignored (they stay in the program's argument table, where the
// installation-instance data finds its command-line parameter).

// argv[1] is "meta". Exit status 0, 1 when the window layer does not start or the slot holds
// nothing, 2 for a slot that is not a number.
int RunMeta(int argc, char** argv);
