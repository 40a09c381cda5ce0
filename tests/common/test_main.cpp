// The start of the test programs that need no application object.
#include "tests/common/testmain.h"

int main(int argc, char **argv) {
  IsolateUserFolders();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
