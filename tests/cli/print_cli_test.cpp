// trazel-cli print: the dossier of a schematic file as a PDF, read back with the poppler
// tools as a user would check it.

#include "document/schematic_file.h"
#include "printing/print_fixture.h"
#include "test_support.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>

namespace pelor::test {
namespace {

namespace fs = std::filesystem;

struct run_result {
    int status;
    std::string out;
};

run_result run(const std::string& cmd) {
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), out};
}

run_result print_cli(const std::string& args) {
    return run(std::string(PELOR_TEST_HOME) + "/trazel-cli print " + args);
}

bool have_poppler() {
    return run("pdfinfo -v").status == 0 ||
           run("pdfinfo -v").out.find("pdfinfo") != std::string::npos;
}

// Runs of blanks and line breaks read as one blank: the extracted text keeps the words and
// their order, not the spacing.
std::string squeezed(const std::string& text) {
    std::string out;
    for (char ch : text) {
        const bool blank = ch == ' ' || ch == '\n' || ch == '\f' || ch == '\t';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : ch;
    }
    return out;
}

std::string pdf_text(const fs::path& pdf, const std::string& pages = "") {
    return squeezed(run("pdftotext " + pages + " '" + pdf.string() + "' -").out);
}

int pdf_pages(const fs::path& pdf) {
    const std::string info = run("pdfinfo '" + pdf.string() + "'").out;
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

class PrintCli : public testing::Test {
  protected:
    void SetUp() override {
        if (!have_poppler()) GTEST_SKIP() << "pdfinfo and pdftotext are not installed";
        self_holding_dossier f;
        file_ = dir_ / "auto_maintien.sch";
        save_schematic(file_, f.d.s);
    }
    temp_dir dir_;
    fs::path file_;
};

TEST_F(PrintCli, WritesTheLandscapeDossierWithRealTextAndEmbeddedFonts) {
    const fs::path pdf = dir_ / "dossier.pdf";
    const run_result r = print_cli(file_.string() + " --pdf " + pdf.string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(pdf_pages(pdf), 3);
    const std::string info = run("pdfinfo '" + pdf.string() + "'").out;
    EXPECT_NE(info.find("842 x 595 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Marche-arrêt avec auto-maintien"), std::string::npos) << info;
    const std::string fonts = run("pdffonts '" + pdf.string() + "'").out;
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
    // Every font is embedded: the "emb" column says yes on every font line.
    std::size_t font_lines = 0, embedded = 0;
    for (std::size_t at = fonts.find("TrueType"); at != std::string::npos;
         at = fonts.find("TrueType", at + 1)) {
        ++font_lines;
        const std::string rest = fonts.substr(at, fonts.find('\n', at) - at);
        if (rest.find(" yes ") != std::string::npos) ++embedded;
    }
    EXPECT_GT(font_lines, 0u) << fonts;
    EXPECT_EQ(embedded, font_lines) << fonts;
    EXPECT_EQ(fonts.find("Type 3"), std::string::npos) << "glyphs drawn as outlines:\n" << fonts;

    const std::string text = pdf_text(pdf);
    for (const char* wanted :
         {"-KM1", "-S1", "-H1", "-X1", "Nom : Durand", "Prénom : Élise", "Folio : 1  Page 1/1",
          "Marche-arrêt avec auto-maintien (auto_maintien.sch)", "Nomenclature - page 1/1",
          "KM1  F-L-C (1-6-3)(1-8-3) Contacteur moteur", "Bornier X 1  Bornier de commande",
          "Tenants", "Aboutissants", "S 1-01   Arrêt", "H07RN-F 6G1.5mm²"})
        EXPECT_NE(text.find(squeezed(wanted)), std::string::npos) << wanted << "\n" << text;
    EXPECT_FALSE(fs::exists(pdf.string() + ".tmp"));
}

TEST_F(PrintCli, PagesChosenOnTheCommandLine) {
    const struct {
        std::string options;
        int pages;
        std::string first_page_has;
    } cases[] = {
        {"--folios 1", 1, "Folio : 1  Page 1/1"},
        {"--nomenclature", 1, "Nomenclature - page 1/1"},
        {"--borniers", 1, "Bornier X 1"},
        // An empty folio asked for is printed: its frame alone.
        {"--folios 1,2 --nomenclature --marges", 3, "Folio : 1  Page 1/2"},
    };
    for (const auto& c : cases) {
        const fs::path pdf = dir_ / "part.pdf";
        const run_result r = print_cli(file_.string() + " --pdf " + pdf.string() + " " + c.options);
        ASSERT_EQ(r.status, 0) << c.options << "\n" << r.out;
        EXPECT_EQ(pdf_pages(pdf), c.pages) << c.options;
        const std::string first = pdf_text(pdf, "-l 1");
        EXPECT_NE(first.find(squeezed(c.first_page_has)), std::string::npos) << c.options << "\n"
                                                                             << first;
    }
    const fs::path pictures = dir_ / "pages";
    const run_result png = print_cli(file_.string() + " --png " + pictures.string());
    ASSERT_EQ(png.status, 0) << png.out;
    for (const char* name : {"page-01.png", "page-02.png", "page-03.png"})
        EXPECT_GT(fs::file_size(pictures / name), 1000u) << name;
}

TEST_F(PrintCli, ANomenclatureLongerThanOnePage) {
    drawn_schematic d;
    for (int i = 0; i < 40; ++i)
        d.place(lamp_230_shipped, i / 15, i % 15, 2 + i % 3, "");
    d.clear_descriptions();
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 15; ++c)
            for (int r = 0; r < 10; ++r)
                if (d.s.at(f, c, r).symbol >= 0) {
                    const std::string name = "H" + std::to_string(f * 150 + c * 10 + r + 1);
                    d.s.at(f, c, r).functional_name = name;
                    d.describe(name, "Voyant " + name);
                }
    const fs::path file = dir_ / "voyants.sch";
    save_schematic(file, d.s);
    const fs::path pdf = dir_ / "voyants.pdf";
    const run_result r = print_cli(file.string() + " --nomenclature --pdf " + pdf.string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(pdf_pages(pdf), 2);
    EXPECT_NE(pdf_text(pdf).find("Nomenclature - page 2/2"), std::string::npos);
}

TEST_F(PrintCli, FailuresAreReportedAndLeaveNothingHalfWritten) {
    // The destination is a folder: nothing replaces it and nothing is left beside it.
    const fs::path folder = dir_ / "dossier.pdf";
    fs::create_directory(folder);
    run_result r = print_cli(file_.string() + " --pdf " + folder.string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("impossible d'écrire"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_directory(folder));
    for (const auto& e : fs::directory_iterator(dir_.path()))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();

    r = print_cli(file_.string() + " --pdf " + (dir_ / "absent" / "x.pdf").string());
    EXPECT_EQ(r.status, 1) << r.out;

    const struct {
        std::string args;
        int status;
    } refused[] = {
        {file_.string(), 2},
        {file_.string() + " --pdf a.pdf --folios 4", 2},
        {file_.string() + " --pdf a.pdf --folios ''", 2},
        {file_.string() + " --pdf a.pdf --recto", 2},
        {(dir_ / "absent.sch").string() + " --pdf " + (dir_ / "a.pdf").string(), 1},
    };
    for (const auto& c : refused) {
        const run_result k = print_cli(c.args);
        EXPECT_EQ(k.status, c.status) << c.args << "\n" << k.out;
        EXPECT_FALSE(k.out.empty());
    }
}

TEST_F(PrintCli, ADamagedFileIsPrintedAsFarAsItReads) {
    // The main file cut short and a side file of garbage.
    const std::string bytes = read_bytes(file_);
    write_bytes(file_, bytes.substr(0, bytes.size() / 2));
    write_bytes(dir_ / "auto_maintien.BNO", std::string(1000, '\xff'));
    const fs::path pdf = dir_ / "damaged.pdf";
    const run_result r = print_cli(file_.string() + " --pdf " + pdf.string());
    // What could be read is printed; what could not is said.
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("attention"), std::string::npos) << r.out;
    EXPECT_GE(pdf_pages(pdf), 1);
}

} // namespace
} // namespace pelor::test
