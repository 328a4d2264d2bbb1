#pragma once

#include <string>
#include <vector>

namespace quillane::test {

// The file system calls of this process that decide whether a save survives
// a power cut, recorded while recording is on. Linked into a test program,
// SyscallRecorder.cpp stands in front of the C library's open, write, sync,
// rename, link and unlink for every caller in the process (Qt included),
// records the call and passes it on.
struct FileCall {
    enum class Kind { Open, Write, Sync, Rename, Link, Unlink };
    Kind kind = Kind::Open;
    int fd = -1; // Open: the descriptor it gave; Write, Sync: the one used
    std::string path; // Open, Unlink: the path; Rename, Link: the old path
    std::string newPath; // Rename, Link
    bool folder = false; // Open: a folder was opened
    bool unnamed = false; // Open: an unnamed temporary file (O_TMPFILE) in path
};

void startRecording();
std::vector<FileCall> stopRecording();

// Until cleared (0), every fsync of a folder fails with this errno.
void failFolderSyncsWith(int error);

} // namespace quillane::test
