// Threads kept for the work pools of the whole program: starting eight threads for every parallel
// step costs about a third of a millisecond, as much as a short step itself.
#pragma once

#include <functional>

// Runs Task on a kept thread that is idle, or on a new one, which is kept afterwards. The threads
// live until the program ends.
void RunOnWorkerThread(std::function<void()> Task);
