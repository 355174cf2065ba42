// What a test program covers: every test program is generated with the list of subsystems whose
// exports it tests (the frame program tests none), and knows which subsystems have a program.
#ifndef ZYLCC_TESTS_SUPPORT_PROGRAM_H_
#define ZYLCC_TESTS_SUPPORT_PROGRAM_H_

#include <vector>

namespace zyl::test {

// The subsystems whose exports this program tests (and whose exports its guarded sweep runs).
const std::vector<int>& ProgramSubsystems();
// The subsystems that have a test program in this build.
const std::vector<int>& TestedSubsystems();
// This program's name, for messages.
const char* ProgramName();

}  // namespace zyl::test

#endif  // ZYLCC_TESTS_SUPPORT_PROGRAM_H_
