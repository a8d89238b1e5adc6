/*
 * Takes write access to a directory away in the constructor and gives it back in the destructor,
 * by the directory's mode and by the thread's effective capability. Each of the two steps
 * remembers whether it worked, and the destructor undoes just those that did.
 */
#include "support/ReadOnlyDirectory.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The calling thread's capability sets (two 32-bit words of each).
bool capabilities(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool setCapabilities(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

// The capability's number is below 32, so its bit lies in the first word, data[0].
constexpr unsigned kOverride = 1u << CAP_DAC_OVERRIDE;

}  // namespace

ReadOnlyDirectory::ReadOnlyDirectory(std::string path) : path_(std::move(path)) {
    struct stat st;
    if (::stat(path_.c_str(), &st) == 0) {
        // Keeps the special bits too, so the exact mode can be put back; 0755 becomes 0555
        // meanwhile.
        mode_ = st.st_mode & 07777;
        modeChanged_ = ::chmod(path_.c_str(), mode_ & ~0222) == 0;
    }
    __user_cap_data_struct data[2];
    if (capabilities(data) && (data[0].effective & kOverride)) {
        // The permitted set keeps the bit, which is what lets the destructor raise it again.
        data[0].effective &= ~kOverride;
        capabilityDropped_ = setCapabilities(data);
    }
}

ReadOnlyDirectory::~ReadOnlyDirectory() {
    if (capabilityDropped_) {
        __user_cap_data_struct data[2];
        if (capabilities(data)) {
            data[0].effective |= kOverride;
            setCapabilities(data);
        }
    }
    if (modeChanged_) ::chmod(path_.c_str(), mode_);
}

bool ReadOnlyDirectory::refusesWrites() const {
    const std::string probe = path_ + (path_.empty() || path_.back() == '/' ? "" : "/") + ".write-probe";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
}
