// A small tmpfs for tests of full disks, mounted by the test itself (which needs root or the
// capability to mount); tests skip with a message where it cannot be mounted.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace qz::testing {

class SmallFs {
  public:
    // Mounts a tmpfs of `kib` KiB at a new folder under the system's temporary folder.
    explicit SmallFs(int kib) {
        dir_ = std::filesystem::temp_directory_path() /
               ("qz_small_fs_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::create_directories(dir_);
        const std::string options = "size=" + std::to_string(kib) + "k,mode=0777";
        if (::mount("qz-test", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            why_ = std::string("cannot mount a small tmpfs here (") + std::strerror(errno) + ")";
            std::filesystem::remove(dir_);
            dir_.clear();
        }
    }
    SmallFs(const SmallFs&) = delete;
    SmallFs& operator=(const SmallFs&) = delete;
    ~SmallFs() {
        if (dir_.empty()) return;
        ::umount2(dir_.c_str(), MNT_DETACH);
        std::error_code ec;
        std::filesystem::remove(dir_, ec);
    }

    bool Mounted() const { return !dir_.empty(); }
    const std::string& Why() const { return why_; }
    const std::filesystem::path& Dir() const { return dir_; }

    // Fills the file system up with one file, so that the next write of any size fails.
    void Fill() const {
        const int fd = ::open((dir_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0) return;
        const std::vector<char> block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        while (::write(fd, block.data(), 1) > 0) {
        }
        ::close(fd);
    }

    // The folder's entries other than the filler, by name.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) {
            if (e.path().filename() != "filler") names.push_back(e.path().filename().string());
        }
        return names;
    }

  private:
    static inline int counter_ = 0;
    std::filesystem::path dir_;
    std::string why_;
};

}  // namespace qz::testing
