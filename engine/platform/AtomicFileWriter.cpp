/*
 * Runs the steps of a replacement in a fixed order and turns the first failure into a message
 * built from errno. One process-wide Fault is checked at the write, sync, rename and directory
 * steps; a simulated failure sets errno as a failing system call would, so both kinds take the
 * same error path.
 */
#include "engine/platform/AtomicFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

AtomicFileWriter::Fault& activeFault()
{
    static AtomicFileWriter::Fault fault;
    return fault;
}

bool failsAt(AtomicFileWriter::FaultStep step, int error)
{
    if (activeFault().step != step)
        return false;
    errno = error;
    return true;
}

bool writeAll(int fd, const std::string& text)
{
    // With atByte 4 and a 10-byte text, 4 bytes are written, then done reaches room and ENOSPC is
    // reported. Without a Write fault room is the whole text, so the loop ends first.
    const AtomicFileWriter::Fault& fault = activeFault();
    const std::size_t room = fault.step == AtomicFileWriter::FaultStep::Write ? fault.atByte : text.size();
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const std::size_t done = text.size() - left;
        if (done >= room) {
            errno = ENOSPC;
            return false;
        }
        const ssize_t written = ::write(fd, data, std::min(left, room - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".", the working directory.
std::string directoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool syncDirectory(const std::string& dir)
{
    if (failsAt(AtomicFileWriter::FaultStep::SyncDirectory, EIO))
        return false;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool failWith(std::string& error, const std::string& what)
{
    error = what + ": " + std::strerror(errno);
    return false;
}

} // namespace

void AtomicFileWriter::setFault(Fault fault)
{
    activeFault() = fault;
}

bool AtomicFileWriter::replace(const std::string& target, const std::string& text, std::string& error)
{
    const std::string temporary = target + ".tmp";
    // O_TRUNC drops what an interrupted run left under this name; O_NOFOLLOW makes open fail if
    // the name is a link.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return failWith(error, "cannot create " + temporary);
    const bool written = writeAll(fd, text);
    const bool synced = written && !failsAt(FaultStep::Sync, EIO) && ::fsync(fd) == 0;
    // close may change errno, so the cause of a failed write or sync is kept for the message.
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        errno = synced ? errno : writeErrno;
        failWith(error, std::string(written && !synced ? "cannot sync " : "cannot write ") + temporary);
        ::unlink(temporary.c_str());
        return false;
    }
    if (failsAt(FaultStep::Rename, EACCES) || ::rename(temporary.c_str(), target.c_str()) != 0) {
        failWith(error, "cannot rename " + temporary + " over it");
        ::unlink(temporary.c_str());
        return false;
    }
    // From here the target already holds the new text, so false no longer means that the old text
    // survived.
    const std::string dir = directoryOf(target);
    if (!syncDirectory(dir))
        return failWith(error, "written, but syncing " + dir + " failed");
    return true;
}

} // namespace engine
