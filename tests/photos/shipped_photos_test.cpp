// The photos the build puts in the program home: a readable picture for each common
// component of the shipped library, in its family's folder, and ph0.bmp everywhere.

#include "photos/photo_files.h"
#include "symbols/library.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace pelor::test {
namespace {

namespace fs = std::filesystem;

// Width, height and bits per pixel of a Windows bitmap, or zeros when it is none.
std::array<int, 3> bitmap_header(const fs::path& file) {
    const std::string b = read_bytes(file);
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return {0, 0, 0};
    auto le = [&](std::size_t at, int n) {
        int v = 0;
        for (int k = n - 1; k >= 0; --k)
            v = v * 256 + static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
        return v;
    };
    return {le(18, 4), le(22, 4), le(28, 2)};
}

TEST(ShippedPhotos, CommonComponentsHaveAPicture) {
    const fs::path home = PELOR_TEST_HOME;
    const trazel_library lib = load_trazel_library(home, home / "Initiation");
    struct row {
        int family;
        int type;
        const char* description; // the start of the symbol's description
    };
    const row rows[] = {
        {family_industrial, 54, "Bobine contacteur"},
        {family_industrial, 43, "Contacts de puissance"},
        {family_industrial, 50, "Bobine relais"},
        {family_industrial, 25, "Bouton poussoir à fermeture"},
        {family_industrial, 26, "Bouton poussoir à ouverture"},
        {family_industrial, 27, "Arrêt d'urgence"},
        {family_industrial, 32, "Commutateur 3 positions"},
        {family_industrial, 63, "Voyant 230 V"},
        {family_industrial, 19, "Disjoncteur tripolaire"},
        {family_industrial, 20, "Disjoncteur moteur"},
        {family_industrial, 17, "Sectionneur porte-fusibles"},
        {family_industrial, 21, "Relais thermique"},
        {family_industrial, 85, "Bobine temporisée"},
        {family_industrial, 87, "Contact tempo"},
        {family_industrial, 91, "Interrupteur de position"},
        {family_industrial, 93, "Thermostat"},
        {family_industrial, 96, "Pressostat"},
        {family_industrial, 110, "Borne"},
        {family_industrial, 6, "Transformateur"},
        {family_industrial, 70, "Moteur asynchrone triphasé"},
        {family_domestic, 28, "Interrupteur à fermeture"},
        {family_domestic, 30, "Va-et-vient"},
        {family_domestic, 25, "Bouton poussoir"},
        {family_domestic, 57, "Bobine de télérupteur"},
        {family_domestic, 44, "Contact de télérupteur"},
        {family_domestic, 63, "Voyant 230 V"},
        {family_domestic, 18, "Disjoncteur 1P + N"},
        {family_domestic, 65, "Sonnerie"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(
            lib.table.at(static_cast<std::size_t>(r.type)).description.rfind(r.description, 0), 0u)
            << r.type << " is now " << lib.table[static_cast<std::size_t>(r.type)].description;
        const fs::path photo = photo_to_show(photo_folder(home, r.family), r.type);
        EXPECT_NE(photo.filename(), "ph0.bmp") << r.description;
        EXPECT_EQ(bitmap_header(photo), (std::array<int, 3>{240, 180, 24})) << photo;
    }
    for (int f = 0; f < photo_family_count; ++f)
        EXPECT_EQ(bitmap_header(photo_folder(home, f) / "ph0.bmp")[0], 240) << f;
    // The socket-outlet has no symbol: its photo waits, assigned to nothing.
    EXPECT_EQ(bitmap_header(photo_folder(home, family_domestic) / "h1.bmp")[2], 24);
}

} // namespace
} // namespace pelor::test
