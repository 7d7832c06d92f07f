// The office's own profile: kept between runs and seeded so that a start skips the first-start
// work, in numbered slots so that two offices never share one (a shared profile hands the
// second start over to the first office).
#pragma once

#include <string>

namespace tallyleaf {

class OfficeProfile {
public:
    // Takes the first slot under `root` that no other office holds; a new slot is created and
    // seeded with the version of the office installed in `programDir`. A missing `root` is made
    // 0700. Throws SpreadsheetError(profileFolderUnusable) when `root` is empty, cannot be made,
    // is not this user's, others may write in it, or the folder above lets others rename it
    // away (any of them could plant a profile the office runs); std::runtime_error when every
    // slot is taken.
    static OfficeProfile acquire(const std::string& root, const std::string& programDir);

    OfficeProfile(OfficeProfile&& other) noexcept;
    OfficeProfile& operator=(OfficeProfile&& other) noexcept;
    OfficeProfile(const OfficeProfile&) = delete;
    OfficeProfile& operator=(const OfficeProfile&) = delete;
    ~OfficeProfile();  // frees the slot

    const std::string& directory() const { return directory_; }

private:
    OfficeProfile(std::string directory, int lockDescriptor);
    std::string directory_;
    int lockDescriptor_ = -1;
};

// $XDG_CACHE_HOME/tallyleaf, else ~/.cache/tallyleaf, else $XDG_RUNTIME_DIR/tallyleaf (only
// absolute settings count); empty when none is set. Never a shared folder such as /tmp, where
// another user could have made the folder first.
std::string defaultProfileRoot();

// The office's setup version ("7.4") read from its registry, or empty when not found.
std::string installedOfficeVersion(const std::string& programDir);

// The registrymodifications.xcu that a profile gets before its first start.
std::string profileSeed(const std::string& officeVersion);

}  // namespace tallyleaf
