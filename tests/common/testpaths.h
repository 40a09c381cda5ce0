// Where a test program finds its fixtures and leaves its pictures. The folders are read at run
// time from the file the build writes beside the test programs, never compiled in, so that the
// compiled tests are the same in every clone and the compiler cache serves a clone at any path.
#pragma once

#include <QString>

// The checkout's root, without a closing "/".
QString VareloSourceDir();
// tests/<folder>/data of this test program.
QString VareloTestData();
// The build's test-output folder, where pictures for a person to look at go.
QString VareloTestOutput();
