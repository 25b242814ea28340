#pragma once
// Which running trazel owns which working copy.
//
// Several trazel may run on one program home (a double launch, a shared installation):
// each keeps its parked schematics in the same Temp folder. Every running program holds a
// lock on temp<k>.lck for each working copy k it writes. The locks are advisory locks of
// the operating system, so they go with the process: a copy whose lock nobody holds belongs
// to a program that ended (or crashed) and may be recovered; a copy whose lock is held is
// left alone, neither recovered nor deleted.

#include <filesystem>
#include <map>

namespace pelor {

class working_copy_locks {
  public:
    explicit working_copy_locks(std::filesystem::path temp_folder);
    ~working_copy_locks();
    working_copy_locks(const working_copy_locks&) = delete;
    working_copy_locks& operator=(const working_copy_locks&) = delete;

    // Takes copy k for this program. False when another running program holds it, or
    // when the lock file can be neither created nor opened (a read-only Temp folder).
    bool claim(int k);
    // Lets copy k go and removes its lock file.
    void release(int k);
    bool owns(int k) const { return held_.count(k) > 0; }
    // True when another running program holds copy k.
    bool held_elsewhere(int k) const;

    // The lowest copy number from `from` on that nobody owns yet and whose files are not
    // leftovers of an ended program waiting to be recovered (with `adopt_leftovers` such a
    // copy is taken as well: the first schematic of a run takes the copy that the recovery
    // brings back into it). Claims it; 0 when no lock can be made here.
    int claim_free(int from, bool adopt_leftovers);

    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path lock_path(int k) const;
    std::filesystem::path folder_;
    std::map<int, int> held_; // copy number -> open descriptor of its locked file
};

} // namespace pelor
