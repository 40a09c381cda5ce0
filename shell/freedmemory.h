// The allocator's hold on freed memory: what freed data sets leave with it goes back to the
// system.
#pragma once

// Sets the allocator up; called at program start, before any thread runs.
void SetUpAllocator();
// Gives what freed tables leave with the allocator back to the system.
void ReturnFreedMemory();
