#pragma once

namespace wyrm {

// Whether the program has been asked to end: Ctrl-C, a termination or a
// hang-up has arrived, though the game may not have answered it yet (it
// answers such signals between keys). The terminal backend's signal handler
// notes it the moment the signal comes, so that code below the terminal
// that is about to wait on something outside the program, such as a
// recording into a pipe nobody reads, can know not to: a wait begun now
// could outlast the program's leave to end. Both are async-signal-safe.
void noteEndingAsked() noexcept;
[[nodiscard]] bool endingAsked() noexcept;

}  // namespace wyrm
