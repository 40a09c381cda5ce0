// The progress report of a file reader: bytes taken so far against the file's length.
#pragma once

#include <cstdint>
#include <functional>

// Called by a reader as it goes, in the thread that reads; false stops the read, which then
// fails with the reader's code for a stopped read and leaves its target as it was.
using TReadProgressEvent = std::function<bool(int64_t BytesDone, int64_t BytesTotal)>;

// Runs Read, handing it the progress to report to, and returns when Read has ended.
using TReadRunner =
    std::function<void(const std::function<void(const TReadProgressEvent &Progress)> &Read)>;
