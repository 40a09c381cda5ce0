// The safety limit of the tests' waits for events.
#pragma once

// A wait for an event (a worker's signal, a latch it opens) that reaches this fails its test; no
// run of a test comes near it.
inline constexpr int EventWaitLimitMs = 60000;
