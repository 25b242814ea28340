#include "common/file_error.h"
#include "common/record_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace pelor;
using pelor::test::temp_dir;

TEST(RecordFile, RecordsSitAtTheirOffsetsAndExtendTheFile) {
    temp_dir dir;
    record_file f(4);
    f.write(3, bytes{1, 2, 3, 4});
    EXPECT_EQ(f.record_count(), 3);
    EXPECT_EQ(f.read(1), (bytes{0, 0, 0, 0}));
    EXPECT_EQ(f.read(3), (bytes{1, 2, 3, 4}));
    f.write(1, bytes{9}); // short data is zero-padded to the record
    f.save(dir / "r.dat");
    EXPECT_EQ(test::read_bytes(dir / "r.dat"),
              std::string("\x09\0\0\0\0\0\0\0\x01\x02\x03\x04", 12));

    const record_file back = record_file::load(dir / "r.dat", 4);
    EXPECT_EQ(back.read(3), (bytes{1, 2, 3, 4}));
    // Past the end: zero records; a partial last record is completed with zeros.
    EXPECT_EQ(back.read(7), (bytes{0, 0, 0, 0}));
    test::write_bytes(dir / "short.dat", std::string("\x05\x06\x07\x08\x09", 5));
    const record_file part = record_file::load(dir / "short.dat", 4);
    EXPECT_EQ(part.record_count(), 2);
    EXPECT_EQ(part.read(2), (bytes{9, 0, 0, 0}));
    EXPECT_EQ(part.read(0), (bytes{0, 0, 0, 0}));
}

TEST(RecordFile, FieldsAreLittleEndianAndTextsWindows1252) {
    record_writer w(2 + 4 + 4 + 8 + 6);
    w.i16(-2);
    w.i32(0x01020304);
    w.f32(1.5f);
    w.f64(-0.25);
    w.text("Câble!", 6);
    const bytes& r = w.record();
    EXPECT_EQ(r[0], 0xFE);
    EXPECT_EQ(r[1], 0xFF);
    EXPECT_EQ(r[2], 0x04);
    EXPECT_EQ(r[5], 0x01);
    EXPECT_EQ(r[9], 0x3F); // 1.5f = 0x3FC00000
    EXPECT_EQ(r[18 + 1], 0xE2);

    record_reader rd(r);
    EXPECT_EQ(rd.i16(), -2);
    EXPECT_EQ(rd.i32(), 0x01020304);
    EXPECT_EQ(rd.f32(), 1.5f);
    EXPECT_EQ(rd.f64(), -0.25);
    EXPECT_EQ(rd.text(6), "Câble!");
    // Reading past the record gives zeros, not garbage.
    EXPECT_EQ(rd.i16(), 0);
    EXPECT_EQ(rd.text(2), std::string("\0\0", 2));
}

TEST(RecordFile, WriterCutsTextsAndIgnoresOverruns) {
    record_writer w(5);
    w.text("KM123456", 3);
    w.i16(7);
    w.i16(8); // beyond the record: dropped
    EXPECT_EQ(w.record(), (bytes{'K', 'M', '1', 7, 0}));
}

TEST(RecordFile, MissingAndUnreadableFiles) {
    temp_dir dir;
    try {
        record_file::load(dir / "absent.sym", 10);
        FAIL() << "no error";
    } catch (const file_error& e) {
        EXPECT_EQ(e.code(), err_file_not_found);
    }
    // A missing file opened for reading is empty, and is not created.
    const record_file empty = record_file::load_or_empty(dir / "absent.sym", 10);
    EXPECT_EQ(empty.record_count(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "absent.sym"));
    // A folder is not a record file.
    std::filesystem::create_directory(dir / "folder.sch");
    EXPECT_THROW(record_file::load(dir / "folder.sch", 10), file_error);
}

TEST(RecordFile, FailedSaveLeavesWhatWasThereAndNoTemporary) {
    temp_dir dir;
    // The target is a folder holding a file: the rename must fail and change nothing.
    std::filesystem::create_directory(dir / "a.dat");
    test::write_bytes(dir / "a.dat" / "inside", "keep");
    record_file f(2);
    f.write(1, bytes{3, 4});
    EXPECT_THROW(f.save(dir / "a.dat"), file_error);
    EXPECT_EQ(test::read_bytes(dir / "a.dat" / "inside"), "keep");
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(RecordFile, SaveIntoAMissingFolderReportsPathError) {
    temp_dir dir;
    record_file f(2);
    f.write(1, bytes{1, 2});
    try {
        f.save(dir / "no" / "such" / "a.dat");
        FAIL() << "no error";
    } catch (const file_error& e) {
        EXPECT_EQ(e.code(), err_file_not_found);
    }
}
