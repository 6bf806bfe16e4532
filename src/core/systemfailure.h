// The failure of a system call (open, read, write, lock) as the program words it: a reason of
// its own for what a user can act on (another program holds the file, no such file, no
// permission, a full disk, the largest file size, a folder, a pipe or a device), otherwise the
// system's own message.
#pragma once

#include <cerrno>
#include <string>

#include "core/result.h"

namespace jurnal {

// The errno value that stands for "not a regular file": a FIFO, a device, a socket.
inline constexpr int kNotRegularFile = ENODEV;

// Ok for 0; otherwise FileBusy, FileNotFound, FileNoAccess, DiskFull, FileTooLarge,
// FileIsFolder, NotRegularFile or the system's message (ForeignText). Whatever the code, the
// first value is the system's own message (std::strerror), which the texts of the program's own
// reasons leave out.
Result systemFailure(int errnoValue);

// The words of the system or of another engine in a failure, for the places that show them: its
// first value (the system's message of systemFailure(), English as the system words it; the
// storage engine's of foreignFailure()), or the program's own text when it carries none.
std::string systemMessage(const Result& failure);

}  // namespace jurnal
