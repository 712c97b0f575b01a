/*
 * Declares the entry that takes main's arguments and returns the exit status.
 */
#pragma once
namespace pw::app {
int runMain(int argc, char** argv);
}
