/*
 * Builds small folder trees in a temporary directory, runs copy_dir_recursive or remove_copy on
 * them and compares what is on disk afterwards. The helpers write a file, read it back and list a
 * tree as a set of relative names, so a whole copy is checked in one comparison. Links in the
 * sources point outside the tree being handled, so following one by mistake shows up as an extra
 * entry or a lost folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>

#include "commands/source_copy.hpp"
#include "support/temp_dir.hpp"

namespace quorvel::commands {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The parents are made first because an ofstream creates no folders and would fail without a word.
// The temporary stream closes at the end of the statement, so the bytes can be read right after.
void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every entry under `root`, as relative paths, with a trailing "/" for folders.
std::set<std::string> tree(const fs::path& root) {
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string name = fs::relative(entry.path(), root).string();
        // symlink_status looks at the link itself, so a link to a folder is listed without the
        // slash and cannot pass for a copied folder.
        entries.insert(entry.symlink_status().type() == fs::file_type::directory ? name + "/"
                                                                                 : name);
    }
    return entries;
}

TEST(SourceCopy, CopiesAFolderTreeWithoutLinksOrSpecialFiles) {
    TempDir dir;
    fs::path project = dir.path() / "Novel.scriv";
    write(project / "Novel.scrivx", "<xml/>");
    write(project / "Files" / "Data" / "A" / "content.rtf", "{\\rtf1 a}");
    fs::create_directories(project / "Files" / "Empty");
    write(dir.path() / "secret.txt", "outside");
    fs::create_directories(dir.path() / "elsewhere");
    write(dir.path() / "elsewhere" / "big.bin", "outside too");
    fs::create_symlink(dir.path() / "secret.txt", project / "link.txt");
    fs::create_directory_symlink(dir.path() / "elsewhere", project / "Files" / "linked");
    // Opening a pipe for reading blocks until a writer comes, so a copier that opened it would
    // hang here.
    ASSERT_EQ(mkfifo((project / "pipe").c_str(), 0600), 0);

    fs::path copy = dir.path() / "manuscripts" / "id.scriv";
    auto copied = copy_dir_recursive(project, copy);
    ASSERT_FALSE(copied.is_error()) << copied.error();
    EXPECT_EQ(tree(copy),
              (std::set<std::string>{"Novel.scrivx", "Files/", "Files/Data/", "Files/Data/A/",
                                     "Files/Data/A/content.rtf", "Files/Empty/"}));
    EXPECT_EQ(read(copy / "Files" / "Data" / "A" / "content.rtf"), "{\\rtf1 a}");
}

TEST(SourceCopy, FollowsTheChosenPathAndReplacesAFile) {
    TempDir dir;
    write(dir.path() / "real.docx", "new bytes");
    fs::create_symlink(dir.path() / "real.docx", dir.path() / "chosen.docx");
    fs::path copy = dir.path() / "data" / "manuscripts" / "id.docx";
    // The old content has 25 bytes and the new 9, so a copy that overwrote without truncating
    // would leave a tail of 16.
    write(copy, "old bytes that are longer");

    auto copied = copy_dir_recursive(dir.path() / "chosen.docx", copy);
    ASSERT_FALSE(copied.is_error()) << copied.error();
    EXPECT_EQ(fs::symlink_status(copy).type(), fs::file_type::regular);
    EXPECT_EQ(read(copy), "new bytes");
}

TEST(SourceCopy, FailsWithTheSystemTextAndRemovesCleanly) {
    TempDir dir;
    auto missing = copy_dir_recursive(dir.path() / "missing.docx", dir.path() / "copy.docx");
    ASSERT_TRUE(missing.is_error());
    EXPECT_EQ(missing.error(), "No such file or directory");

    fs::path copy = dir.path() / "copy.scriv";
    write(copy / "a" / "b.rtf", "x");
    // The link leads back to the folder that holds the copy. A removal that followed it would
    // delete the temporary directory, which the last check would notice.
    fs::create_directory_symlink(dir.path(), copy / "up");
    remove_copy(copy);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(dir.path()));
}

}  // namespace
}  // namespace quorvel::commands
