// The failure of a system call (open, read, write, lock) as the program words it: a reason of
// its own for what a user can act on (another program holds the file, no such file, no
// permission, a full disk, the largest file size, a folder, a pipe or a device), otherwise the
// system's own message.
#pragma once

#include <cerrno>

#include "core/result.h"

namespace jurnal {

// The errno value that stands for "not a regular file": a FIFO, a device, a socket.
inline constexpr int kNotRegularFile = ENODEV;

// Ok for 0; otherwise FileBusy, FileNotFound, FileNoAccess, DiskFull, FileTooLarge,
// FileIsFolder, NotRegularFile or the system's message (ForeignText).
Result systemFailure(int errnoValue);

}  // namespace jurnal
