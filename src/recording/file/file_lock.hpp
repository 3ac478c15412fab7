#pragma once

namespace wyrm {

// One game writes a recording at a time. The lock is flock's, on the open
// file: the system drops it when the last descriptor of that open goes,
// which a game that dies (a crash, SIGKILL) closes all the same, and every
// descriptor is opened close-on-exec so that no other program keeps it.
enum class LockTaken {
    Taken,
    HeldElsewhere,  // another game is recording the file
    Failed,         // errno says why (a file system without locks)
};

// Takes the exclusive lock of a game recording to fd's file.
[[nodiscard]] LockTaken lockForRecording(int fd);

// Whether a game holds the lock of fd's file. Looks with a shared lock
// released at once, which a game starting at that moment waits out.
[[nodiscard]] bool recordingLockHeld(int fd);

// A game that has taken a recording to continue it holds its lock while it
// catches up, before the player takes over; meanwhile the file is marked so
// (a read lock of fcntl's, which flock's lock does not see), for a list of
// the games being played to leave out. The system drops the mark with the
// open file, as it does the lock.
void markContinuing(int fd);
void unmarkContinuing(int fd);
[[nodiscard]] bool markedContinuing(int fd);

}  // namespace wyrm
