#pragma once
// Photos of real components, kept in three folders of the program home, one per family.
// The assignment of a photo to component types lives only in its file name:
//
//   ph-3-17-.bmp   serves types 3 and 17 (a type is the index of a symbol definition)
//   h4.bmp         serves no type
//   ph0.bmp        the picture of a type without a photo; it is never assigned
//
// The photo of type N is the first file, in name order whatever the letter case, that
// matches "ph*-N-*.bmp": the dashes around the number belong to the pattern, so the
// photo of 11 never serves 1.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelor {

enum photo_family : int { family_industrial = 0, family_domestic = 1, family_personal = 2 };
inline constexpr int photo_family_count = 3;

// "Photoindus", "Photodomes", "Photoperso"; the industrial folder for any other family.
const char* photo_folder_name(int family);
// The family's folder in the home, found whatever its letter case.
std::filesystem::path photo_folder(const std::filesystem::path& home, int family);

inline constexpr std::string_view no_photo_name = "ph0.bmp";
// The error number of a rename or copy refused because the name is taken.
inline constexpr int photo_name_taken = 58;

// Whether a file name matches "ph*-N-*.bmp", letter case ignored.
bool photo_serves(std::string_view file_name, int type);
// The types a file name serves ("ph-3-17-.bmp": 3 and 17; any other name: none).
std::vector<int> photo_types(std::string_view file_name);

// The name of the first photo of type N in the folder; none when the type has none (or
// the folder cannot be read).
std::optional<std::string> photo_of_type(const std::filesystem::path& folder, int type);
// The file shown for type N: its photo, else ph0.bmp of the folder (whatever its case;
// it may not exist).
std::filesystem::path photo_to_show(const std::filesystem::path& folder, int type);

// Whether the file `chosen` may be assigned to type N of the family `folder`: never
// ph0.bmp, a file of the folder that already serves N, or no type (N <= 0).
bool can_assign_photo(const std::filesystem::path& chosen, const std::filesystem::path& folder,
                      int type);

// Type N no longer has a photo in the folder: "-N" is cut out of the name of each photo
// serving it; a photo left serving nothing becomes h<k>.bmp, k the smallest number free.
// Throws file_error (photo_name_taken when the new name is taken: nothing is overwritten).
void unassign_photo(const std::filesystem::path& folder, int type);

// Assigns `chosen` to type N: N first leaves the photos serving it; then a "ph-" photo
// of the folder also serves N (ph-3-.bmp becomes ph-3-7-.bmp), and any other file is
// copied into the folder as ph-N-.bmp (the folder is made when missing). Returns the
// name of the photo that now serves N. Throws file_error.
std::string assign_photo(const std::filesystem::path& chosen, const std::filesystem::path& folder,
                         int type);

} // namespace pelor
